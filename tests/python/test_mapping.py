"""The generated package against the tables: every export of a family is a method of its class
that calls that export with the handle first and the arguments in order and converted; every
prototype agrees with the C generator's list of signatures; every record's size and offsets and
every enumeration value agree with the C header, compiled here."""

import ctypes
import os
import re
import subprocess
import sys

import pytest

import qelvanta as q
from qelvanta import _capi, _runtime

sys.path.insert(0, os.path.join(os.environ.get("QEL_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "..", "..")),
	"tools", "capi"))
from pythonPackage import snake  # noqa: E402  the generator's spelling of member names

FAMILIES = sorted({family for family, *_ in q.EXPORTS.values() if family})
SELF = 0xABC0


class Recorder:
	"""Stands in for the library: records the export called and its arguments."""

	def __init__(self):
		self.calls = []

	def __getattr__(self, name):
		def call(*args):
			self.calls.append((name, args))
			return None
		return call


def probe(ctype, index):
	"""A distinct argument for a C parameter at a position, and what the library must receive."""
	ctype = ctype.replace("struct ", "")
	base = ctype[6:] if ctype.startswith("const ") else ctype
	name = base[:-1] if base.endswith("*") else None
	if ctype in ("int32_t", "uint32_t", "long", "uint8_t", "uint16_t", "int16_t"):
		return 1000 + 17 * index, lambda got: got == 1000 + 17 * index
	if ctype == "float":
		return 0.25 + index, lambda got: got == 0.25 + index
	if ctype == "bool":
		value = index % 2 == 0
		return value, lambda got: got is value
	if ctype == "const char*":
		return f"text{index}", lambda got: got == f"text{index}".encode()
	if ctype == "const wchar_t*":
		return f"wide{index}", lambda got: got == f"wide{index}"
	if ctype == "QelEventCallback":
		function = lambda event: False  # noqa: E731
		return function, lambda got: got == ctypes.cast(_runtime._callbacks[0], ctypes.c_void_p).value
	if name in ("QelPath", "QelStringc", "QelStringw"):
		kind = {"QelPath": "path", "QelStringc": "stringc", "QelStringw": "stringw"}[name]
		text = f"file{index}.obj"
		return text, lambda got: got == q.EngineString.of(kind, text).address
	if name and hasattr(_capi, name[3:]) and isinstance(getattr(_capi, name[3:]), type):
		cls = getattr(_capi, name[3:])
		if issubclass(cls, q.Record):
			record = cls()
			return record, lambda got: got._obj is record
		if issubclass(cls, q.Handle):
			handle = cls(0x5000 + 16 * index)
			return handle, lambda got: got == 0x5000 + 16 * index
	if not name and hasattr(_capi, base[3:]):
		cls = getattr(_capi, base[3:])
		if issubclass(cls, q.Record):
			record = cls()
			return record, lambda got: got is record
		return 3 + index, lambda got: got == 3 + index  # an enumeration
	# Other pointers (void*, arrays, out-parameters) are passed through unchanged.
	value = (ctypes.c_uint32 * 2)() if ctype.endswith("*") and ctype != "void*" else 0x7000 + index
	return value, lambda got: got is value or got == value


@pytest.mark.parametrize("family", FAMILIES)
def test_every_export_of_a_family_is_a_method_calling_it(family, monkeypatch):
	recorder = Recorder()
	monkeypatch.setattr(_capi, "_lib", recorder)
	cls = getattr(_capi, family)
	record_family = issubclass(cls, q.Record)
	for name, (fam, member, result, params, _, _) in q.EXPORTS.items():
		if fam != family or member == "Drop":
			continue
		method = getattr(cls, snake(member), None)
		assert method is not None, f"{family} has no method {snake(member)} for {name}"
		target = cls() if record_family else cls(SELF)
		probes = [probe(c, i) for i, c in enumerate(params[1:])]
		recorder.calls.clear()
		getattr(target, snake(member))(*[p for p, _ in probes])
		assert len(recorder.calls) == 1 and recorder.calls[0][0] == name, f"{name}: called {recorder.calls}"
		args = recorder.calls[0][1]
		assert len(args) == len(params), name
		if record_family:
			assert args[0]._obj is target, name
		else:
			assert args[0] == SELF, name
		for i, ((_, expect), got) in enumerate(zip(probes, args[1:])):
			assert expect(got), f"{name}: argument {i} ({params[i + 1]}) arrived as {got!r}"


def c_size(ctype):
	"""Bytes of a C parameter or result type; None for void."""
	ctype = ctype.replace("struct ", "")
	if ctype == "void":
		return None
	if ctype.endswith("*") or ctype == "QelEventCallback":
		return ctypes.sizeof(ctypes.c_void_p)
	sizes = {"bool": 1, "uint8_t": 1, "int16_t": 2, "uint16_t": 2, "int32_t": 4, "uint32_t": 4, "float": 4,
		"double": 8, "int64_t": 8, "uint64_t": 8, "long": ctypes.sizeof(ctypes.c_long),
		"wchar_t": ctypes.sizeof(ctypes.c_wchar)}
	if ctype in sizes:
		return sizes[ctype]
	cls = getattr(_capi, ctype[3:])
	return ctypes.sizeof(cls) if issubclass(cls, q.Record) else 4


def test_prototypes_agree_with_the_c_signatures():
	with open(os.environ["QEL_CAPI_SIGNATURES"], encoding="utf-8") as f:
		lines = [line.rstrip("\n").split("|") for line in f]
	assert {line[0] for line in lines} == set(q.EXPORTS)
	for name, family, result, params in lines:
		function = getattr(_runtime.LIBRARY, name)
		types = [p.rsplit(" ", 1)[0].strip() for p in params.split(",") if p.strip()]
		assert len(function.argtypes) == len(types), name
		for ctype, argtype in zip(types + [result], list(function.argtypes) + [function.restype]):
			expected = c_size(ctype)
			assert (argtype is None) == (expected is None), name
			if expected is None:
				continue
			assert ctypes.sizeof(argtype) == expected, f"{name}: {ctype} as {argtype}"
			# A record crossing by pointer or by value is that record.
			pointed = getattr(argtype, "_type_", argtype)
			if isinstance(pointed, type) and issubclass(pointed, q.Record):
				assert pointed._c_name == ctype.replace("const ", "").replace("struct ", "").rstrip("*"), \
					f"{name}: {ctype} as {argtype}"


def offset_of(cls, path):
	"""Offset of a member path (u.gui.caller) in a ctypes record."""
	offset = 0
	for part in path.split("."):
		field = getattr(cls, part)
		offset += field.offset
		cls = dict((f[0], f[1]) for f in cls._fields_)[part]
	return offset


def compiled_header_facts(folder):
	"""Sizes and member offsets of every record and the value of every enumeration constant, as
	the C compiler sees them in the generated header."""
	lines = ["#include \"qelvanta-c.h\"", "#include <stdio.h>", "int main(void)", "{"]
	for cname, (_, paths) in q.RECORD_CHECKS.items():
		lines.append(f"\tprintf(\"size {cname} %zu\\n\", sizeof({cname}));")
		for path in paths:
			lines.append(f"\tprintf(\"offset {cname} {path} %zu\\n\", offsetof({cname}, {path}));")
	for constant in q.ENUM_CONSTANTS:
		lines.append(f"\tprintf(\"value {constant} %lld\\n\", (long long){constant});")
	lines += ["\treturn 0;", "}"]
	source = os.path.join(folder, "facts.c")
	with open(source, "w", encoding="utf-8") as f:
		f.write("\n".join(lines) + "\n")
	program = os.path.join(folder, "facts")
	env = {k: v for k, v in os.environ.items() if k != "LD_PRELOAD"}
	subprocess.run([os.environ.get("QEL_C_COMPILER", "cc"), "-std=c99", "-I", os.environ["QEL_CAPI_INCLUDE"],
		source, "-o", program], check=True, env=env)
	out = subprocess.run([program], check=True, capture_output=True, text=True, env=env).stdout
	return [line.split() for line in out.splitlines()]


def test_records_and_enumerations_agree_with_the_c_header(folder):
	facts = compiled_header_facts(folder)
	assert facts
	for fact in facts:
		if fact[0] == "size":
			cls = q.RECORD_CHECKS[fact[1]][0]
			assert ctypes.sizeof(cls) == int(fact[2]), f"size of {fact[1]}"
		elif fact[0] == "offset":
			cls = q.RECORD_CHECKS[fact[1]][0]
			assert offset_of(cls, fact[2]) == int(fact[3]), f"{fact[1]}.{fact[2]}"
		else:
			cls, member = q.ENUM_CONSTANTS[fact[1]]
			assert issubclass(cls, __import__("enum").IntEnum)
			assert int(cls[member]) == int(fact[2]), fact[1]


def test_names_follow_the_python_spelling():
	device = q.Device(SELF)
	for method in ("get_scene_manager", "yield_", "get_video_driver", "set_gamma_ramp"):
		assert callable(getattr(device, method))
	assert callable(q.SceneManager.get_mesh_from_path) and callable(q.Driver.draw2d_image)
	assert q.DriverType.SOFTWARE == 1 and q.DriverType(3) is q.DriverType.OPENGL
	assert issubclass(q.CameraSceneNode, q.SceneNode) and issubclass(q.AnimatedMesh, q.Mesh)
	assert q.Vector3df(1, 2, 3) == (1.0, 2.0, 3.0)
	assert q.Recti((1, 2), (3, 4)).LowerRightCorner.Y == 4
