/* The layout of a DOS program in flat real ("unreal") mode, written straight out as an MZ
 * executable by objcopy -O binary.
 *
 * Offsets are from the program's own segment (the one after the PSP), which CS, DS, ES and
 * SS all hold. Below 64 KB, the near part: code, read-only data, data, bss and the stacks;
 * real mode reaches code and stack only there, and DOS takes its string and buffer
 * addresses there. From 64 KB up, the far part: large constants (sections .far_rodata*),
 * reached only through 32-bit pointers. In the file the far part follows the near data at
 * once; the start-up code moves it up to its place before it clears the bss.
 *
 * The link fails when the near part outgrows 64 KB. */
OUTPUT_FORMAT("elf32-i386")
OUTPUT_ARCH(i386)
ENTRY(DosStart)

HeaderBytes = 32;
StackBytes = 8192;
InterruptStackBytes = 1024;
StartupStackBytes = 2048;
FarBase = 0x10000;

SECTIONS
{
  /* The MZ header: no relocations (the program never names its own segment in code). */
  .header 0 : AT(0)
  {
    SHORT(0x5A4D)
    SHORT(FileBytes % 512)
    SHORT((FileBytes + 511) / 512)
    SHORT(0)
    SHORT(HeaderBytes / 16)
    SHORT(ExtraParagraphs)
    SHORT(ExtraParagraphs)
    SHORT(StartupStackSegment)
    SHORT(StartupStackBytes)
    SHORT(0)
    SHORT(DosStart)
    SHORT(0)
    SHORT(0x1C)
    SHORT(0)
    LONG(0)
  }

  /* The far part first in this script, so that its input sections are taken before the
   * near part's wildcards could take them; its addresses follow from the near part's. */
  .far FarBase : AT(HeaderBytes + NearImageEnd)
  {
    FarStart = .;
    *(.far_rodata .far_rodata.*)
    . = ALIGN(16);
    FarImageEnd = .;
  }
  /* Large buffers without contents: cleared by the start-up code with the near bss. */
  .farbss FarImageEnd (NOLOAD) :
  {
    FarBssStart = .;
    *(.far_bss .far_bss.*)
    *(.bss.backBuffer)
    . = ALIGN(16);
    FarEnd = .;
  }
  .text 0 : AT(HeaderBytes)
  {
    *(.startup)
    *(.text .text.*)
  }
  .rodata : { *(.rodata .rodata.*) }
  .data :
  {
    *(.data .data.*)
    . = ALIGN(4);
    InitArrayStart = .;
    KEEP(*(SORT_BY_INIT_PRIORITY(.init_array.*) .init_array .ctors))
    InitArrayEnd = .;
    . = ALIGN(16);
  }
  NearImageEnd = .;

  .bss (NOLOAD) :
  {
    BssStart = .;
    *(.bss .bss.* COMMON)
    . = ALIGN(16);
    BssEnd = .;
  }
  .stacks (NOLOAD) :
  {
    . += StackBytes;
    StackTop = .;
    . += InterruptStackBytes;
    InterruptStackTop = .;
  }
  NearEnd = .;

  FarLoad = LOADADDR(.far) - HeaderBytes;
  FarBytes = FarImageEnd - FarStart;

  /DISCARD/ : { *(.comment) *(.note*) *(.eh_frame*) *(.gnu*) }
}

ASSERT(NearEnd <= 0x10000, "the near part (code, data, bss and stacks) is larger than 64 KB")

FileBytes = HeaderBytes + NearImageEnd + FarBytes;
MemoryEnd = FarEnd > FarBase ? FarEnd : NearEnd;
/* The start-up stack lies above everything the file brings and everything it will become,
 * so that an interrupt during the move cannot touch either. */
StartupStackSegment = (MemoryEnd + 15) / 16;
ExtraParagraphs = StartupStackSegment + StartupStackBytes / 16 - (NearImageEnd + FarBytes) / 16;
DosMemoryEnd = StartupStackSegment * 16 + StartupStackBytes;
