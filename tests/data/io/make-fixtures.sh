#!/bin/sh
# Makes the XML fixtures of the io tests with independent tools: the sample document is written
# here as UTF-8, iconv re-encodes it, printf adds the byte-order marks, and xmllint checks that
# the source is well-formed. The keyboard-layout file is copied from the machine (xkeyboard-config).
set -eu
cd "$(dirname "$0")"

cat > sample.utf8.xml <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<!-- sample for the reader tests -->
<scene name="Caf&#233; &amp; bar" kind='outer'>
	<node id="1" label="&lt;tag&gt; &quot;q&quot; &apos;a&apos;"/>
	<text>café &amp; 😀 tail</text>
	<empty a="1" b='2' />
	<![CDATA[raw <x> & stuff]]>
	<deep><deeper value="-12"/></deep>
</scene>
XML
xmllint --noout sample.utf8.xml

# UTF-8 with a byte-order mark
{ printf '\357\273\277'; cat sample.utf8.xml; } > sample.utf8bom.xml
# UTF-16 and UTF-32, both byte orders, each with its mark
{ printf '\377\376'; iconv -f UTF-8 -t UTF-16LE sample.utf8.xml; } > sample.utf16le.xml
{ printf '\376\377'; iconv -f UTF-8 -t UTF-16BE sample.utf8.xml; } > sample.utf16be.xml
{ printf '\377\376\000\000'; iconv -f UTF-8 -t UTF-32LE sample.utf8.xml; } > sample.utf32le.xml
{ printf '\000\000\376\377'; iconv -f UTF-8 -t UTF-32BE sample.utf8.xml; } > sample.utf32be.xml

cp /usr/share/X11/xkb/rules/base.extras.xml xkb-base-extras.xml
xmllint --noout xkb-base-extras.xml
