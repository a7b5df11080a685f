#!/usr/bin/env python3
"""Tests of the C interface generator on small fixture tables: what it refuses, and what it makes
of a derived family. Usage: generatorTest.py <generate.py> [<C compiler>]"""

import os
import subprocess
import sys
import tempfile
import unittest

GENERATOR = None
CC = None
# One private folder for the whole run, removed at its end; each run() works in a folder inside.
ROOT = None

CATALOGUE = """\
- Make
Base Drop
Base SetUserData
Base Size
Base Logw BseLogw
Derived Drop
Derived Grow
"""

GOOD = """\
scalar void
scalar int32_t
family Base eng::IBase
	Drop | drop
	SetUserData | userdata
	Size | int32_t () | self->size()
	Logw | void () | self->logw()
family Derived eng::IDerived : Base
	Grow | void (int32_t by) | self->grow(by)
functions
	Make | QelDerived* () | hand
"""


def run(table, catalogue=CATALOGUE):
	folder = tempfile.mkdtemp(dir=ROOT)
	with open(os.path.join(folder, "catalogue.txt"), "w") as f:
		f.write(catalogue)
	with open(os.path.join(folder, "a.table"), "w") as f:
		f.write(table)
	result = subprocess.run([sys.executable, GENERATOR, "--catalogue",
		os.path.join(folder, "catalogue.txt"), "--out", os.path.join(folder, "out"),
		os.path.join(folder, "a.table")], capture_output=True, text=True)
	return result, os.path.join(folder, "out")


def read(folder, name):
	with open(os.path.join(folder, name), encoding="utf-8") as f:
		return f.read()


class Refusals(unittest.TestCase):
	def test_bad_tables_are_refused_with_their_line(self):
		cases = [
			("name outside the catalogue", GOOD.replace("Size |", "Sise |"), "'BaseSise' is not in the catalogue"),
			("name twice", GOOD + "family Derived eng::IDerived\n", "family Derived already has a table"),
			("export twice", GOOD.replace("\tSize |", "\tDrop | drop\n\tSize |"), "'BaseDrop' already declared"),
			("unknown type", GOOD.replace("int32_t by", "int64_t by"), "unknown C type 'int64_t'"),
			("family member as a function", GOOD + "\tDerivedDrop | int32_t () | hand\n", "belongs to a family"),
			("unknown family", GOOD.replace("family Derived", "family Derivd"), "'Derivd' is not a family"),
			("unknown base", GOOD.replace(": Base", ": Bose"), "base family 'Bose'"),
			("drop outside a family", GOOD + "\tMake | drop\n", "'drop' needs a family"),
			("bad export line", GOOD.replace("| self->size()", ""), "expected '<Member> | drop'"),
			("enumeration without engine type", GOOD + "enum QelE -\n\tQEL_A 0 eng::A\n", "expected 'enum <C name> <engine type>'"),
			("value without engine constant", GOOD + "enum QelE eng::E\n\tQEL_A 0\n", "expected '<C constant> <value> <engine constant>'"),
			("out of catalogue order", GOOD.replace("\tSize | int32_t () | self->size()\n\tLogw | void () | self->logw()",
				"\tLogw | void () | self->logw()\n\tSize | int32_t () | self->size()"), "'BaseSize' follows Logw but comes before it"),
			("complete but missing", GOOD + "complete Derived\n", "family Derived is marked complete but lacks Drop"),
			("base of unknown handle", GOOD + "handle Derived eng::IDerived : Nothing\n", "base family 'Nothing'"),
		]
		for label, table, message in cases:
			with self.subTest(label):
				result, _ = run(table)
				self.assertEqual(result.returncode, 1, result.stderr)
				self.assertIn(message, result.stderr)
				self.assertRegex(result.stderr, r"a\.table:\d+")


class Output(unittest.TestCase):
	def setUp(self):
		result, self.out = run(GOOD)
		self.assertEqual(result.returncode, 0, result.stderr)

	def test_exports_and_version_script_hold_exactly_the_catalogue_spellings(self):
		names = ["BaseDrop", "BaseSetUserData", "BaseSize", "BseLogw", "DerivedGrow", "Make"]
		self.assertEqual(read(self.out, "qelvanta-c-exports.txt").split(), names)
		script = read(self.out, "qelvanta-c.map")
		self.assertIn("local:\n\t\t*;", script)
		self.assertEqual([n for n in names if f"\t\t{n};" in script], names)

	def test_hand_written_exports_are_declared_but_not_generated(self):
		self.assertIn("QEL_CAPI QelDerived* Make(void) QEL_NOEXCEPT;", read(self.out, "include/qelvanta-c.h"))
		self.assertNotIn(" Make(", read(self.out, "qelvanta-c-wrappers.cpp"))

	def test_wrappers_convert_the_handle_and_the_results(self):
		wrappers = read(self.out, "qelvanta-c-wrappers.cpp")
		self.assertIn("QEL_CAPI int32_t BaseSize(QelBase* self) noexcept\n{\n"
			"\treturn reinterpret_cast<eng::IBase*>(self)->size();\n}", wrappers)
		self.assertIn("reinterpret_cast<eng::IDerived*>(self)->grow((by));", wrappers)
		self.assertIn("static_cast<qel::IReferenceCounted*>(reinterpret_cast<eng::IBase*>(self))->setUserData(data);", wrappers)

	def test_bases_on_handle_lines_join_the_family_line(self):
		result, out = run(GOOD.replace(" : Base", "") + "handle Derived eng::IDerived : Base\n")
		self.assertEqual(result.returncode, 0, result.stderr)
		layout = read(out, "qelvanta-c-layout.cpp")
		self.assertIn("{\"Derived\", \"Base\", &baseOffset<eng::IBase, eng::IDerived>, &toBase<eng::IBase, eng::IDerived>}", layout)
		self.assertNotIn("isUndeclaredBase<eng::IBase, eng::IDerived>", layout)
		# Without the declaration the layout asks the compiler whether the base exists.
		result, out = run(GOOD.replace(" : Base", ""))
		self.assertIn("!qel::capi::isUndeclaredBase<eng::IBase, eng::IDerived>()", read(out, "qelvanta-c-layout.cpp"))

	def test_signatures_and_probe_calls_list_every_forwarding_export(self):
		signatures = read(self.out, "qelvanta-c-signatures.txt").splitlines()
		self.assertIn("DerivedGrow|Derived|void|QelDerived* self, int32_t by", signatures)
		self.assertIn("Make|-|QelDerived*|", signatures)
		calls = read(self.out, "qelvanta-c-calls.h")
		self.assertIn('{"DerivedGrow", "Derived", "int32_t", "i", [](void* self) { DerivedGrow(static_cast<QelDerived*>(self), arg<int32_t>(0)); }},', calls)
		self.assertNotIn('"BaseDrop"', calls)

	def test_strings_cross_by_reference_and_record_families_are_their_records(self):
		table = GOOD.replace("family Derived eng::IDerived : Base\n\tGrow | void (int32_t by) | self->grow(by)",
			"family Derived eng::IDerived\n\tGrow | void (const QelPath* name, QelBase* base) | self->grow(name, base)")
		table += "string QelPath eng::path\nrecord QelBase eng::IBase 4 4\n\t{\n\tint32_t value;\n\t}\n\tcheck value\n"
		result, out = run(table)
		self.assertEqual(result.returncode, 0, result.stderr)
		wrappers = read(out, "qelvanta-c-wrappers.cpp")
		self.assertIn("->grow((*reinterpret_cast<const eng::path*>(name)), (*reinterpret_cast<eng::IBase*>(base)));", wrappers)
		header = read(out, "include/qelvanta-c.h")
		self.assertIn("typedef struct QelPath QelPath;", header)
		self.assertNotIn("typedef struct QelBase QelBase;", header)
		self.assertIn("} QelBase;", header)

	def test_derived_handle_converts_to_its_base_in_c(self):
		header = read(self.out, "include/qelvanta-c.h")
		self.assertIn("static inline QelBase* qelDerivedAsBase(QelDerived* handle)", header)
		self.assertIn("isNonVirtualBase<eng::IBase, eng::IDerived>()", read(self.out, "qelvanta-c-layout.cpp"))
		if not CC:
			return
		host = os.path.join(self.out, "host.c")
		with open(host, "w") as f:
			f.write('#include "qelvanta-c.h"\nint32_t sizeOf(QelDerived* d) { return BaseSize(qelDerivedAsBase(d)); }\n')
		result = subprocess.run([CC, "-std=c99", "-pedantic", "-Wall", "-Wextra", "-Werror", "-fsyntax-only",
			"-I", os.path.join(self.out, "include"), host], capture_output=True, text=True)
		self.assertEqual(result.returncode, 0, result.stderr)


if __name__ == "__main__":
	GENERATOR = sys.argv[1]
	CC = sys.argv[2] if len(sys.argv) > 2 else None
	with tempfile.TemporaryDirectory(prefix="qelgen.") as ROOT:
		program = unittest.main(argv=[sys.argv[0], "-v"], exit=False)
	sys.exit(0 if program.result.wasSuccessful() else 1)
