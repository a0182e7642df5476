; FONTDUMP.COM: writes the video BIOS's 8x8 glyphs 0..127 (function 1130h, BH = 3) to
; FONT.BIN, so that a native run can draw with the very font the emulator's programs read.
org 0x100
        mov ax, 0x1130
        mov bh, 3
        push ds
        int 0x10                ; ES:BP -> the glyphs
        pop ds
        mov ah, 0x3C
        xor cx, cx
        mov dx, name
        int 0x21
        jc .fail
        mov bx, ax
        push ds
        push es
        pop ds
        mov dx, bp
        mov cx, 128 * 8
        mov ah, 0x40
        int 0x21
        pop ds
        mov ah, 0x3E
        int 0x21
        mov ax, 0x4C00
        int 0x21
.fail:
        mov ax, 0x4C01
        int 0x21
name:   db "FONT.BIN", 0
