; QUEUE.COM: writes the BIOS key queue to QUEUE.BIN whenever Escape's word has come to its
; end, and empties it; a queue of Escape alone ends the program. A check types a group of
; keys, then Escape, and finds each group's words in the file (Escape's last), as the BIOS
; stored them: scan code in the high byte, character in the low one.
; The queue's words lie between its head (0040:001A) and tail (0040:001C) in the ring from
; 0040:0080's offset to 0040:0082's.
org 0x100
        mov ah, 0x3C
        xor cx, cx
        mov dx, name
        int 0x21
        jc fail
        mov [handle], ax
        mov ax, 0x40
        mov es, ax
poll:
        sti
        nop
        cli                     ; the keyboard handler changes the queue between two reads
        mov bx, [es:0x1C]
        cmp bx, [es:0x1A]
        je poll
        mov si, bx              ; the newest word is the one before the tail
        sub si, 2
        cmp si, [es:0x80]
        jae .newest
        mov si, [es:0x82]
        sub si, 2
.newest:
        cmp word [es:si], 0x011B ; Escape's word (with Alt it is another)
        jne poll
        mov si, [es:0x1A]
        mov di, words
        xor cx, cx
.copy:
        cmp si, bx
        je .copied
        mov ax, [es:si]
        mov [di], ax
        add di, 2
        inc cx
        add si, 2
        cmp si, [es:0x82]
        jb .copy
        mov si, [es:0x80]
        jmp .copy
.copied:
        mov [es:0x1A], bx       ; head = tail: empty
        sti
        mov [count], cx
        shl cx, 1
        mov ah, 0x40
        mov bx, [handle]
        mov dx, words
        int 0x21
        cmp word [count], 1
        jne poll
        mov ah, 0x3E
        mov bx, [handle]
        int 0x21
        mov ax, 0x4C00
        int 0x21
fail:
        mov ax, 0x4C01
        int 0x21
name:   db "QUEUE.BIN", 0
handle: dw 0
count:  dw 0
words:  times 16 dw 0
