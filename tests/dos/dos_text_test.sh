#!/usr/bin/env bash
# The DOS release's texts as cmake/dos_text.sh writes them: code page 437 with CR LF and the
# version filled in; a line too wide, a file too long or a character that code page 437
# lacks fails with a line naming the file, and leaves nothing behind.
#   dos_text_test.sh cmake/dos_text.sh
set -euo pipefail
tool=$1
. "$(dirname "$0")/../support/temp_folder.sh" dos-text
cd "$test_folder"
failed=0

# The good case: box drawing and a middle dot become single bytes, LF becomes CR LF.
printf '┌─ v@VERSION@ · ─┐\nsecond\n' >good.in
"$tool" good.in good.out 1.2.3 45 10
expected=$(printf '\xda\xc4 v1.2.3 \xfa \xc4\xbf\r\nsecond\r\n' | od -An -tx1)
[ "$(od -An -tx1 <good.out)" = "$expected" ] || {
  echo "good.in became: $(od -An -tx1 <good.out)"
  failed=1
}

# name, content, columns, lines, what the message must say
while IFS='|' read -r name content columns lines wanted; do
  printf '%b' "$content" >"$name.in"
  status=0
  message=$("$tool" "$name.in" "$name.out" 1.0.0 "$columns" "$lines" 2>&1) || status=$?
  if [ $status -eq 0 ] || [ -e "$name.out" ] || [ -e "$name.out.partial" ] ||
    [[ $message != *"$name.in"*"$wanted"* ]]; then
    echo "$name: exit $status, message '$message', left: $(ls "$name".out* 2>/dev/null)"
    failed=1
  fi
done <<CASES
wide|12345\n123456\n|5|0|:2: 6 columns, more than 5
long|a\nb\nc\n|80|2|3 lines, more than 2
version|v@VERSION@\n|5|0|:1: 6 columns
euro|price: 5 €\n|80|0|code page 437 lacks
CASES
exit $failed
