#!/usr/bin/env bash
# The DOS linker script refuses a program whose near part (code, data, bss and stacks) does
# not fit in 64 KB: a program with 60,000 bytes of near bss beside the stacks must fail to
# link, with the script's own message, and the same program with 40,000 must link.
#   near_limit_check.sh CXX NASM platform/dos
set -euo pipefail
cxx=$1
nasm=$2
dos=$3
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../support/temp_folder.sh" near-limit
"$nasm" -f elf32 -o "$test_folder/start.o" "$dos/start.asm"
for bytes in 40000 60000; do
  cat >"$test_folder/p$bytes.cpp" <<CPP
extern "C" const unsigned char DosNeedsCoprocessor = 0;
extern "C" void DosMain() {}
extern "C" void* memcpy(void* d, const void*, unsigned) { return d; }
unsigned char nearBuffer[$bytes];
extern "C" unsigned char* Touch() { return nearBuffer; }
CPP
  "$cxx" -m16 -march=i386 -O2 -ffreestanding -nostdinc -fno-pie -fno-exceptions -fno-rtti \
    -c -o "$test_folder/p$bytes.o" "$test_folder/p$bytes.cpp"
done
ld -m elf_i386 -nostdlib -z noexecstack --no-warn-rwx-segments -T "$dos/link.ld" \
  -o "$test_folder/small.elf" "$test_folder/start.o" "$test_folder/p40000.o"
if ld -m elf_i386 -nostdlib -z noexecstack --no-warn-rwx-segments -T "$dos/link.ld" \
  -o "$test_folder/large.elf" "$test_folder/start.o" "$test_folder/p60000.o" 2>"$test_folder/err"; then
  echo "a near part over 64 KB linked"
  exit 1
fi
grep -q "the near part (code, data, bss and stacks) is larger than 64 KB" "$test_folder/err" || {
  cat "$test_folder/err"
  exit 1
}
echo "40,000 bytes of near bss link; 60,000 are refused"
