; The start of a DOS program in flat real ("unreal") mode, and the few pieces of the DOS
; platform that only assembly can write: the interrupt call with a full register set and
; the keyboard interrupt's entry.
;
; DOS enters at DosStart with CS on the program's segment, DS and ES on the PSP and SS:SP on
; a small stack above everything the program will use (see link.ld). In order, the start-up
; code refuses a machine it cannot run on (each with one line and its own exit code, see
; the README), sets the x87 to 53-bit precision, lifts the data segments' limits to 4 GB,
; moves the large constants up to their place, clears the bss, moves to the program's
; stack, runs the static constructors and calls DosMain.
;
; The C++ code is gcc's -m16 output: 32-bit code with operand and address prefixes. Its
; pointers are 32-bit offsets from the program's segment base, which DS, ES and SS all
; hold; the 4 GB limits let them reach all memory. A near function is called with a 32-bit
; return address (call dword / o32 ret).

bits 16

extern DosMain
extern InitArrayStart, InitArrayEnd, BssStart, BssEnd, StackTop, InterruptStackTop
extern FarStart, FarLoad, FarBytes, FarBssStart, FarEnd
extern DosNeedsCoprocessor

global DosStart, DosInterrupt, DosKeyboardEntry
global DosProgramBase, DosPspSegment, DosKeyboardHandler, DosHasCoprocessor

ExitOldProcessor equ 254
ExitNoCoprocessor equ 255
ExitNoVga equ 253
ExitVirtual8086 equ 252

section .startup progbits alloc exec align=16

cpu 8086
DosStart:
        mov ax, cs
        mov ds, ax
        mov [DosPspSegment], es

        ; An 8086 keeps flag bits 12..15 set; a 286 in real mode keeps them clear.
        pushf
        pop ax
        and ax, 0x0FFF
        push ax
        popf
        pushf
        pop ax
        and ax, 0xF000
        cmp ax, 0xF000
        je .oldProcessor
        mov ax, 0x7000
        push ax
        popf
        pushf
        pop ax
        test ax, 0x7000
        jz .oldProcessor

cpu 386
        ; Under a memory manager the processor runs DOS in virtual-8086 mode, where the
        ; segment limits cannot be changed.
        smsw ax
        test al, 1
        jnz .virtual8086

        ; The video BIOS names its display combination; 7 and 8 are a VGA.
        mov ax, 0x1A00
        int 0x10
        cmp al, 0x1A
        jne .noVga
        cmp bl, 7
        je .vga
        cmp bl, 8
        jne .noVga
.vga:
        ; A coprocessor answers fninit with a clear status word.
        fninit
        mov word [FpuProbe], 0x5A5A
        fnstsw [FpuProbe]
        cmp byte [FpuProbe], 0
        jne .noCoprocessor
        fldcw [FpuControl53]
        mov byte [DosHasCoprocessor], 1
        jmp .unreal
.noCoprocessor:
        cmp byte [DosNeedsCoprocessor], 0
        jne .refuseCoprocessor

.unreal:
        cli
        xor eax, eax
        mov ax, cs
        shl eax, 4
        mov [DosProgramBase], eax
        add eax, Gdt
        mov [GdtPointer + 2], eax
        lgdt [GdtPointer]
        mov eax, cr0
        or al, 1
        mov cr0, eax
        jmp short .protected
.protected:
        mov bx, FlatData - Gdt
        mov ds, bx
        mov es, bx
        mov fs, bx
        mov gs, bx
        and al, 0xFE
        mov cr0, eax
        jmp short .real
.real:
        mov ax, cs
        mov ds, ax
        mov es, ax
        xor bx, bx
        mov fs, bx
        mov gs, bx

        ; The far part, from its place in the file up to its own; the two overlap, so from
        ; the top down. Still on the start-up stack, with interrupts off.
        mov ecx, FarBytes
        jecxz .farInPlace
        mov esi, FarLoad
        add esi, ecx
        dec esi
        mov edi, FarStart
        add edi, ecx
        dec edi
        std
        a32 rep movsb
        cld
.farInPlace:
        mov edi, BssStart
        mov ecx, BssEnd
        sub ecx, edi
        xor al, al
        a32 rep stosb
        mov edi, FarBssStart
        mov ecx, FarEnd
        sub ecx, edi
        a32 rep stosb

        mov ax, cs
        mov ss, ax
        mov esp, StackTop
        sti

        mov esi, InitArrayStart
.constructors:
        cmp esi, InitArrayEnd
        jae .main
        push esi
        mov eax, [esi]
        call eax
        pop esi
        add esi, 4
        jmp .constructors
.main:
        call dword DosMain
        mov ax, 0x4C00
        int 0x21

cpu 8086
.oldProcessor:
        mov dx, MessageOldProcessor
        mov al, ExitOldProcessor
        jmp .refuse
.virtual8086:
        mov dx, MessageVirtual8086
        mov al, ExitVirtual8086
        jmp .refuse
.noVga:
        mov dx, MessageNoVga
        mov al, ExitNoVga
        jmp .refuse
.refuseCoprocessor:
        mov dx, MessageNoCoprocessor
        mov al, ExitNoCoprocessor
.refuse:
        push ax
        mov ah, 0x09
        int 0x21
        pop ax
        mov ah, 0x4C
        int 0x21
cpu 386

; void DosInterrupt(uint32_t number, DosRegisters* registers): loads the registers, runs
; `int number` and stores what it returned, flags included (see dos_interrupt.h).
align 4
DosInterrupt:
        push ebp
        push ebx
        push esi
        push edi
        mov al, [esp + 20]
        mov [cs:.number], al
        jmp short .patched
.patched:
        mov edi, [esp + 24]
        mov [cs:RegistersPointer], edi
        push ds
        push es
        mov eax, [edi + 0]
        mov ebx, [edi + 4]
        mov ecx, [edi + 8]
        mov edx, [edi + 12]
        mov esi, [edi + 16]
        mov ebp, [edi + 24]
        push word [edi + 28]
        mov es, [edi + 30]
        mov edi, [edi + 20]
        pop ds
        db 0xCD
.number:
        db 0
        pushf
        push ds
        push edi
        mov di, ss
        mov ds, di
        mov edi, [cs:RegistersPointer]
        mov [edi + 0], eax
        mov [edi + 4], ebx
        mov [edi + 8], ecx
        mov [edi + 12], edx
        mov [edi + 16], esi
        mov [edi + 24], ebp
        pop eax
        mov [edi + 20], eax
        pop ax
        mov [edi + 28], ax
        mov [edi + 30], es
        pop ax
        mov [edi + 32], ax
        pop es
        pop ds
        cld
        pop edi
        pop esi
        pop ebx
        pop ebp
        o32 ret

; The keyboard interrupt (vector 9 while hooked): whatever it interrupted, DOS, the BIOS or
; the program, it runs the program's handler on a stack of its own, with the program's
; segments and every register kept.
align 4
DosKeyboardEntry:
        push ds
        push es
        pushad
        mov ax, cs
        mov ds, ax
        mov es, ax
        mov [InterruptedStack], esp
        mov [InterruptedStack + 4], ss
        mov ss, ax
        mov esp, InterruptStackTop
        cld
        mov eax, [DosKeyboardHandler]
        call eax
        lss esp, [InterruptedStack]
        popad
        pop es
        pop ds
        iret

section .data
align 4
DosProgramBase:     dd 0
DosKeyboardHandler: dd 0
RegistersPointer:   dd 0
InterruptedStack:   dd 0, 0
DosPspSegment:      dw 0
DosHasCoprocessor:  db 0
align 2
FpuProbe:           dw 0
FpuControl53:       dw 0x027F   ; all exceptions masked, 53-bit mantissa, round to nearest
GdtPointer:         dw GdtEnd - Gdt - 1
                    dd 0
align 8
Gdt:                dq 0
FlatData:           dw 0xFFFF, 0x0000   ; limit 4 GB in pages, base 0,
                    db 0x00, 0x92, 0xCF, 0x00   ; present writable data
GdtEnd:

MessageOldProcessor:  db "This program needs an 80386 or newer processor.", 13, 10, "$"
MessageVirtual8086:   db "This program cannot run in virtual-8086 mode: start DOS without EMM386 or a like memory manager.", 13, 10, "$"
MessageNoVga:         db "This program needs a VGA.", 13, 10, "$"
MessageNoCoprocessor: db "Numeric co-processor required", 13, 10, "$"

section .note.GNU-stack noalloc noexec nowrite progbits
