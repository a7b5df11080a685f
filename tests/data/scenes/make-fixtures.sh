#!/usr/bin/env bash
# fixture.qel is written by hand. This makes the scene fuzzer's seeds from it: the fixture as
# it stands, the same text in UTF-16 LE with a byte-order mark (the encoding the writer uses),
# and a small file of empty sections and unclosed nodes.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
corpus="$here/../../../fuzz/corpus/scene"
mkdir -p "$corpus"
cp "$here/fixture.qel" "$corpus/fixture.qel"
{ printf '\xff\xfe'; iconv -f UTF-8 -t UTF-16LE "$here/fixture.qel"; } > "$corpus/fixture.utf16le.qel"
printf '%s' '<qel_scene><attributes/><node type="cube"><attributes/><materials/><animators/><userData/></node><node type="empty"/><node type="light"><node type="x"><node type="empty"></qel_scene>' > "$corpus/empty-sections.qel"
