; HOGMEM.COM: stays resident with 520 KB of conventional memory, so that the program run
; after it finds too little for its blocks.
org 0x100
        mov ax, 0x3100
        mov dx, 520 * 1024 / 16
        int 0x21
