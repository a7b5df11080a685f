"""The Python writer of the generator on small tables: what it makes of a record body with a
nested union, bit fields and a width-dependent array, and what it refuses."""

import ctypes
import os
import subprocess
import sys

import pytest

SOURCE = os.environ.get("QEL_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "..", ".."))
GENERATOR = os.path.join(SOURCE, "tools", "capi", "generate.py")

CATALOGUE = "Thing Drop\nThing GetSize\nThing Get_Size\nThing Yield\n"
TABLE = """\
scalar void
scalar int32_t
enum QelShade eng::Shade
	QEL_SHADE_LIGHT 1 eng::Light
	QEL_SHADE_2TONE 2 eng::TwoTone
record QelOdd eng::Odd 32 16
	{
	int32_t kind; /* a comment */
	union { void* align; unsigned char bytes[QEL_C_64BIT ? 16 : 8]; } name;
	bool on : 1;
	bool off : 1;
	}
	check kind name
family Thing eng::IThing
	Drop | drop
	GetSize | int32_t () | self->getSize()
	Yield | void (const QelOdd* odd) | self->yield(odd)
"""


def generate(folder, table, catalogue=CATALOGUE):
	with open(os.path.join(folder, "catalogue.txt"), "w", encoding="utf-8") as f:
		f.write(catalogue)
	with open(os.path.join(folder, "a.table"), "w", encoding="utf-8") as f:
		f.write(table)
	env = {k: v for k, v in os.environ.items() if k != "LD_PRELOAD"}
	return subprocess.run([sys.executable, GENERATOR, "--catalogue", os.path.join(folder, "catalogue.txt"),
		"--python-out", os.path.join(folder, "out"), os.path.join(folder, "a.table")],
		capture_output=True, text=True, env=env)


def test_records_enumerations_and_methods_of_a_small_table(folder):
	run = generate(folder, TABLE)
	assert run.returncode == 0, run.stderr
	with open(os.path.join(folder, "out", "_capi.py"), encoding="utf-8") as f:
		text = f.read()
	# Run the record and enumeration part on its own (the module binds a library at its end).
	part = text[text.index("_64 = "):text.index("# The members whose offsets")]
	scope = {"ctypes": ctypes, "enum": __import__("enum")}

	class Runtime:
		class Record(ctypes.Structure):
			pass

		@staticmethod
		def check_size(cls, size64, size32):
			assert ctypes.sizeof(cls) == (size64 if ctypes.sizeof(ctypes.c_void_p) == 8 else size32)

	class Mixins:
		pass
	scope.update(_rt=Runtime, _mixins=Mixins)
	exec(part, scope)
	odd = scope["Odd"]
	assert odd.name.offset == ctypes.sizeof(ctypes.c_void_p) and odd.on.offset == odd.off.offset
	assert [m.name for m in scope["Shade"]] == ["LIGHT", "SHADE_2TONE"]
	assert "def yield_(self, odd: Odd | tuple) -> None:" in text
	assert "_rt.required(odd, \"odd\")" in text  # the engine takes it by reference
	with open(os.path.join(folder, "out", "_capi.pyi"), encoding="utf-8") as f:
		compile(f.read(), "_capi.pyi", "exec")


@pytest.mark.parametrize("change, message", [
	(("\tYield |", "\tGet_Size | int32_t () | self->getSize()\n\tYield |"), "share the Python names get_size"),
	(("bool off : 1;", "bool off : 1; int32_t (*f)(void);"), "cannot read"),
	(("int32_t kind;", "float3 kind;"), "unknown member type 'float3'"),
])
def test_tables_python_cannot_take_are_refused(folder, change, message):
	run = generate(folder, TABLE.replace(*change))
	assert run.returncode == 1 and message in run.stderr, run.stderr
