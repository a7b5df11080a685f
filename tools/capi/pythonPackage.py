"""Writes the Python side of the C interface from the same tables as the C header.

generate.py calls python_module() and python_stubs() with its read and checked Tables; the
results are qelvanta/_capi.py (ctypes prototypes, enumerations, records, one class per family)
and qelvanta/_capi.pyi (the same names with their types, for editors). The hand-written
qelvanta/_runtime.py converts arguments and results; qelvanta/_mixins.py adds Python touches to
a family or record: a class '<Name>Mixin' there becomes a base of the generated class '<Name>'.

Names: a family's class is the family's name; a record's or an enumeration's class is its C name
without 'Qel'; a member becomes a snake_case method (GetMeshFromPath -> get_mesh_from_path) and a
function outside the families a module function (CreateDevice -> create_device); enumeration
members lose the prefix their constants share (QEL_DRIVER_SOFTWARE -> DriverType.SOFTWARE).
"""

import keyword
import re

# C scalar types as ctypes expressions.
SCALARS = {
	"bool": "ctypes.c_bool", "char": "ctypes.c_char", "unsigned char": "ctypes.c_ubyte",
	"int8_t": "ctypes.c_int8", "uint8_t": "ctypes.c_uint8", "int16_t": "ctypes.c_int16",
	"uint16_t": "ctypes.c_uint16", "int32_t": "ctypes.c_int32", "uint32_t": "ctypes.c_uint32",
	"int64_t": "ctypes.c_int64", "uint64_t": "ctypes.c_uint64", "float": "ctypes.c_float",
	"double": "ctypes.c_double", "long": "ctypes.c_long", "wchar_t": "ctypes.c_wchar",
	"size_t": "ctypes.c_size_t",
}
PY_SCALARS = {"bool": "bool", "float": "float", "double": "float"}


def snake(name):
	"""GetMeshFromPath -> get_mesh_from_path, Draw2DImage -> draw2d_image, GetFOV -> get_fov."""
	s = re.sub(r"(\d)D(?=[A-Z_]|$)", r"\1d", name)
	s = re.sub(r"([a-z0-9])([A-Z])", r"\1_\2", s)
	s = re.sub(r"([A-Z]+)([A-Z][a-z])", r"\1_\2", s)
	s = re.sub(r"_+", "_", s).lower()
	return s + "_" if keyword.iskeyword(s) else s


def py_name(cname):
	return cname[3:] if cname.startswith("Qel") else cname


def enum_members(enum):
	"""(Python member name, value text) for each constant of an enumeration."""
	names = [c for c, _, _ in enum.values]
	prefix = "QEL_"
	if len(names) > 1:
		common = names[0]
		for n in names[1:]:
			while not n.startswith(common):
				common = common[:-1]
		prefix = common[: common.rfind("_") + 1] or "QEL_"
	result = []
	for cconst, value, _ in enum.values:
		member = cconst[len(prefix):]
		cut = prefix[:-1]
		while not member or not (member[0].isalpha() or member[0] == "_"):
			# A member may not start with a digit: keep the last word of the prefix.
			cut, _, word = cut.rpartition("_")
			member = word + "_" + member
		result.append((member, value))
	return result


class Body:
	"""The members of a record's C body as ctypes fields; nested unions and structures become
	classes of their own."""

	def __init__(self, tables, where):
		self.tables = tables
		self.where = where
		self.classes = []  # (class name, 'Structure'|'Union', [field expressions]) inner first

	def parse(self, owner, text):
		text = re.sub(r"/\*.*?\*/", " ", text, flags=re.S)
		fields, rest = self.members(owner, text)
		if rest.strip():
			raise ValueError(f"{self.where}: cannot read '{rest.strip()[:40]}' in the record body")
		return fields

	def members(self, owner, text):
		fields = []
		while True:
			text = text.lstrip()
			if not text or text.startswith("}"):
				return fields, text
			m = re.match(r"(union|struct)\s*\{", text)
			if m:
				inner, text = self.members(None, text[m.end():])
				m2 = re.match(r"\}\s*(\w+)\s*;", text)
				if not m2:
					raise ValueError(f"{self.where}: a nested {m.group(1)} needs a member name")
				name = m2.group(1)
				cls = f"_{owner or 'Inner'}_{name}" if owner else None
				cls = cls or f"_Inner{len(self.classes)}_{name}"
				self.classes.append((cls, "Union" if m.group(1) == "union" else "Structure", inner))
				fields.append(f"(\"{name}\", {cls})")
				text = text[m2.end():]
				continue
			end = text.index(";")
			decl, text = text[:end].strip(), text[end + 1:]
			m = re.match(r"^(.*?)\s*\b(\w+)\s*(?:\[(.*)\])?\s*(?::\s*(\d+))?$", decl, flags=re.S)
			if not m:
				raise ValueError(f"{self.where}: cannot read member '{decl}'")
			ctype, name, count, bits = m.group(1).strip(), m.group(2), m.group(3), m.group(4)
			expr = self.field_type(ctype)
			if count:
				count = re.sub(r"QEL_C_64BIT\s*\?\s*(\w+)\s*:\s*(\w+)", r"(\1 if _64 else \2)", count)
				expr = f"{expr} * {count}"
			fields.append(f"(\"{name}\", {expr}, {bits})" if bits else f"(\"{name}\", {expr})")

	def field_type(self, ctype):
		ctype = re.sub(r"\s*\*", "*", ctype)
		if ctype == "const char*":
			return "ctypes.c_char_p"
		if ctype.endswith("*"):
			return "ctypes.c_void_p"
		if ctype in SCALARS:
			return SCALARS[ctype]
		if any(e.cname == ctype for e in self.tables.enums):
			return "ctypes.c_int32"
		if any(r.cname == ctype for r in self.tables.records):
			return py_name(ctype)
		raise ValueError(f"{self.where}: unknown member type '{ctype}'")


class Param:
	"""How one C type crosses from Python: its ctypes prototype, the conversion of a Python
	value (an expression over 'v') or of a result ('r'), and its type for the stubs."""

	def __init__(self, argtype, convert="{v}", result="{r}", hint="object", result_hint=None):
		self.argtype = argtype
		self.convert = convert
		self.result = result
		self.hint = hint
		self.result_hint = result_hint or hint


class PythonWriter:
	def __init__(self, tables, mixins=()):
		self.t = tables
		self.mixins = set(mixins)
		self.records = {r.cname: r for r in tables.records}
		self.enums = {e.cname: e for e in tables.enums}
		self.record_families = {f for f in tables.families if f"Qel{f}" in self.records}
		# Every family with a handle type and every opaque type gets a class.
		self.handle_classes = {}
		for family in sorted(tables.catalogue.families):
			if f"Qel{family}" not in self.records:
				self.handle_classes[f"Qel{family}"] = family
		for cname in tables.opaque:
			if cname not in tables.strings:
				self.handle_classes[cname] = py_name(cname)

	# --- types --------------------------------------------------------------------------------
	def param(self, where, ctype):
		ctype = ctype.replace("struct ", "")
		const = ctype.startswith("const ")
		base = ctype[6:] if const else ctype
		if ctype == "void":
			return Param("None", result_hint="None")
		if ctype == "const char*":
			return Param("ctypes.c_char_p", "_rt.text_in({v})", "_rt.text_out({r})", "str | bytes | None",
				"str | None")
		if ctype == "const wchar_t*":
			return Param("ctypes.c_wchar_p", "{v}", "{r}", "str | None")
		if ctype == "QelEventCallback":
			return Param("ctypes.c_void_p", "_rt.callback_in({v})", "_rt.callback_out({r})",
				"Callable[[Event], bool] | None")
		if ctype in SCALARS:
			hint = PY_SCALARS.get(ctype, "int")
			return Param(SCALARS[ctype], hint=hint)
		if base in ("void*", "void") or ctype == "void*":
			return Param("ctypes.c_void_p", hint="int | None" if not const else "_rt.Buffer",
				result_hint="int | None")
		name = base[:-1] if base.endswith("*") else None
		if name in ("QelPath", "QelStringc", "QelStringw"):
			kind = {"QelPath": "path", "QelStringc": "stringc", "QelStringw": "stringw"}[name]
			return Param("ctypes.c_void_p", f"_rt.{kind}_in({{v}})", f"_rt.EngineString.wrap({{r}}, \"{kind}\")",
				"str | bytes | os.PathLike | _rt.EngineString", "_rt.EngineString | None")
		if name in self.records:
			cls = py_name(name)
			if const:
				return Param(f"ctypes.POINTER({cls})", f"_rt.record_in({cls}, {{v}})",
					f"_rt.record_copy({cls}, {{r}})", f"{cls} | tuple | None", f"{cls} | None")
			return Param(f"ctypes.POINTER({cls})", f"_rt.record_ref({cls}, {{v}})",
				f"_rt.record_view({cls}, {{r}})", f"{cls} | None")
		if name in self.handle_classes:
			cls = self.handle_classes[name]
			return Param("ctypes.c_void_p", f"_rt.handle_in({cls}, {{v}})", f"_rt.handle_out({cls}, {{r}})",
				f"{cls} | None")
		if base in self.records:
			cls = py_name(base)
			return Param(cls, f"_rt.record_value({cls}, {{v}})", "{r}", f"{cls} | tuple", cls)
		if base in self.enums:
			cls = py_name(base)
			return Param("ctypes.c_int32", "{v}", f"_rt.enum_out({cls}, {{r}})", f"{cls} | int", f"{cls} | int")
		if name and name.endswith("*"):  # arrays of handles
			return Param("ctypes.POINTER(ctypes.c_void_p)", hint="ctypes.Array | None")
		if name:
			inner = name[6:] if name.startswith("const ") else name
			if inner in SCALARS:
				return Param(f"ctypes.POINTER({SCALARS[inner]})", hint="_rt.Buffer")
			if inner in self.enums:
				return Param("ctypes.POINTER(ctypes.c_int32)", hint="_rt.Buffer")
		raise ValueError(f"{where}: no Python conversion for the C type '{ctype}'")

	# --- pieces -------------------------------------------------------------------------------
	def signature(self, export):
		"""(C result, [(C type, name)]) with the handle first, as the library takes them."""
		proto = self.t.prototype(export)
		head, _, params = proto.partition("(")
		result = head[: -len(export.name)].strip()
		out = []
		for p in params[:-1].split(","):
			p = p.strip()
			if p and p != "void":
				m = re.match(r"^(.*?)\s*\b(\w+)$", p)
				out.append((m.group(1).replace(" *", "*"), m.group(2)))
		return result, out

	def doc(self, export):
		return export.doc or self.t.default_doc(export)

	def method(self, export, bound):
		"""The def of one export: a method with the handle bound, or a module function."""
		result, params = self.signature(export)
		lines = []
		if export.kind == "drop":
			return []  # Handle.drop() and the context manager reach every family's Drop
		args = params[1:] if bound else params
		names = [self.arg_name(n) for _, n in args]
		required = [self.required(export, t, n) for t, n in args]
		hints = [f"{a}: {self.param(export.where, t).hint}" for (t, _), a in zip(args, names)]
		hints = [h.replace(" | None", "") if r else h for h, r in zip(hints, required)]
		rp = self.param(export.where, result)
		name = snake(export.member) if bound else snake(export.name)
		head = ", ".join((["self"] if bound else []) + hints)
		lines.append(f"\tdef {name}({head}) -> {rp.result_hint}:" if bound else
			f"def {name}({head}) -> {rp.result_hint}:")
		ind = "\t\t" if bound else "\t"
		lines.append(f"{ind}\"\"\"{self.escape(self.doc(export))}\"\"\"")
		call_args = []
		if bound:
			call_args.append("self._self()")
		for (t, _), a, r in zip(args, names, required):
			value = f"_rt.required({a}, \"{a}\")" if r else a
			call_args.append(self.param(export.where, t).convert.format(v=value))
		call = f"_lib.{export.name}({', '.join(call_args)})"
		if result == "void":
			lines.append(f"{ind}{call}")
		else:
			lines.append(f"{ind}return {rp.result.format(r=call)}")
		return lines

	def required(self, export, ctype, name):
		"""Whether None must be refused: a record or string the engine takes by reference, which
		the generated wrapper dereferences unless its call tests the host's pointer ('@name')."""
		if export.kind != "call" or self.t.conversion(export.where, ctype.replace("struct ", ""))[0] != "recordref":
			return False
		return f"@{name}" not in export.call

	@staticmethod
	def arg_name(name):
		s = snake(name)
		return s + "_" if s in ("self", "type", "id", "min", "max", "filter", "format", "input", "object") else s

	@staticmethod
	def escape(text):
		return text.replace("\\", "\\\\").replace("\"\"\"", "'''")

	def family_bases(self, family):
		bases = [b for b in self.t.bases.get(family, [])]
		# Only the nearest bases: a base another listed base already derives from is dropped so
		# that the classes keep a consistent order.
		def ancestors(f, seen=None):
			seen = seen if seen is not None else set()
			for b in self.t.bases.get(f, []):
				if b not in seen:
					seen.add(b)
					ancestors(b, seen)
			return seen
		return [b for b in bases if not any(b in ancestors(o) for o in bases if o != b)]

	def family_order(self):
		"""Handle classes in an order where every base comes first."""
		done, order = set(), []

		def visit(cname):
			fam = self.handle_classes[cname]
			if cname in done:
				return
			done.add(cname)
			for b in self.family_bases(fam):
				if f"Qel{b}" in self.handle_classes:
					visit(f"Qel{b}")
			order.append(cname)
		for cname in self.handle_classes:
			visit(cname)
		return order

	# --- the module ---------------------------------------------------------------------------
	def module(self):
		t = self.t
		out = ["# " + " ".join(t.banner("").split()),
			"\"\"\"The engine's C interface in Python: enumerations, records and one class per family.",
			"Import the package 'qelvanta', not this module.\"\"\"", "",
			"from __future__ import annotations", "", "import ctypes", "import enum", "import os", "from typing import Callable", "",
			"from . import _runtime as _rt", "from . import _mixins", "",
			"_64 = ctypes.sizeof(ctypes.c_void_p) == 8", ""]
		for enum in t.enums:
			cls = py_name(enum.cname)
			out.append(f"class {cls}(enum.IntEnum):")
			out.append(f"\t\"\"\"{self.escape(enum.doc or enum.cname)} ({enum.cname})\"\"\"")
			for member, value in enum_members(enum):
				out.append(f"\t{member} = {value}")
			out.append("")
			out.append("")
		out.append("# Every enumeration constant by its C name: (class, member).")
		out.append("ENUM_CONSTANTS = {")
		for enum in t.enums:
			for (cconst, _, _), (member, _) in zip(enum.values, enum_members(enum)):
				out.append(f"\t\"{cconst}\": ({py_name(enum.cname)}, \"{member}\"),")
		out.append("}")
		out.append("")
		checks = []
		for record in t.ordered_records():
			cls = py_name(record.cname)
			body = Body(t, record.where)
			fields = body.parse(cls, "\n".join(record.body))
			for inner, kind, inner_fields in body.classes:
				out.append(f"class {inner}(ctypes.{kind}):")
				out.append(f"\t_fields_ = [{', '.join(inner_fields)}]")
				out.append("")
				out.append("")
			bases = ([f"_mixins.{cls}Mixin"] if f"{cls}Mixin" in self.mixins else []) + ["_rt.Record"]
			out.append(f"class {cls}({', '.join(bases)}):")
			out.append(f"\t\"\"\"{self.escape(record.doc or 'Plain-C copy of ' + record.engine + '.')} "
				f"({record.cname})\"\"\"")
			out.append(f"\t_c_name = \"{record.cname}\"")
			out.append(f"\t_fields_ = [{', '.join(fields)}]")
			family = cls if cls in self.record_families else None
			if family:
				out.append("")
				out.append(f"\tdef _self(self):")
				out.append(f"\t\t\"\"\"The record's address: the handle of its family's exports.\"\"\"")
				out.append(f"\t\treturn ctypes.byref(self)")
				for export in t.families[family].exports:
					lines = self.method(export, True)
					if lines:
						out.append("")
						out.extend(lines)
			out.append("")
			out.append("")
			out.append(f"_rt.check_size({cls}, {record.size64}, {record.size32})")
			checks.append(f"\t\"{record.cname}\": ({cls}, {[c for c, _ in record.checks]!r}),")
			out.append("")
		out.append("# The members whose offsets the C header and the engine agree on, by record.")
		out.append("RECORD_CHECKS = {")
		out.extend(checks)
		out.append("}")
		out.append("")
		out.append("EventCallback = _rt.set_event_type(Event)")
		out.append("")
		for cname in self.family_order():
			fam = self.handle_classes[cname]
			bases = [b for b in self.family_bases(fam) if f"Qel{b}" in self.handle_classes]
			bases = bases or ["_rt.Handle"]
			if f"{fam}Mixin" in self.mixins:
				bases.insert(0, f"_mixins.{fam}Mixin")
			out.append(f"class {fam}({', '.join(bases)}):")
			family = t.families.get(fam)
			engine = t.handles.get(fam) or t.opaque.get(cname, "")
			out.append(f"\t\"\"\"Handle {cname} ({engine}).\"\"\"")
			out.append(f"\t_c_name = \"{cname}\"")
			drop = family and next((e for e in family.exports if e.kind == "drop"), None)
			drop_name = f"\"{drop.name}\"" if drop else "None"
			out.append(f"\t_drop_name = {drop_name}")
			if family:
				names = [snake(e.member) for e in family.exports]
				twice = sorted({n for n in names if names.count(n) > 1})
				if twice:
					raise ValueError(f"{family.where}: members of {fam} share the Python names {', '.join(twice)}")
				for export in family.exports:
					lines = self.method(export, True)
					if lines:
						out.append("")
						out.extend(lines)
			out.append("")
			out.append("")
		for export in t.functions:
			out.extend(self.method(export, False))
			out.append("")
			out.append("")
		out.append("# Every export: name -> (family or None, member, C result, C parameters, restype, argtypes).")
		out.append("EXPORTS = {")
		for export in sorted(t.exports(), key=lambda e: e.name):
			result, params = self.signature(export)
			rp = self.param(export.where, result)
			argtypes = ", ".join(self.param(export.where, c).argtype for c, _ in params)
			if export.kind == "drop":
				argtypes = "ctypes.POINTER(ctypes.c_void_p)"
			fam = f"\"{export.family.name}\"" if export.family else "None"
			out.append(f"\t\"{export.name}\": ({fam}, \"{export.member}\", \"{result}\", "
				f"{[c for c, _ in params]!r}, {rp.argtype}, [{argtypes}]),")
		out.append("}")
		out.append("")
		public = [py_name(e.cname) for e in t.enums] + [py_name(r.cname) for r in t.records]
		public += [self.handle_classes[c] for c in self.family_order()] + [snake(e.name) for e in t.functions]
		public += ["EXPORTS", "RECORD_CHECKS", "ENUM_CONSTANTS", "EventCallback"]
		out.append("__all__ = [")
		out.extend(f"\t\"{name}\"," for name in public)
		out.append("]")
		out.append("")
		out.append("_lib = _rt.bind(EXPORTS)")
		out.append("")
		return "\n".join(out).replace("\t", "    ")

	def stubs(self):
		"""The module's names with their types, for editors (the method bodies left out)."""
		text = self.module()
		out = []
		skip = False
		for line in text.split("\n"):
			stripped = line.strip()
			indent = len(line) - len(line.lstrip())
			if skip and stripped and indent > skip_indent:
				if stripped.startswith('"""') and not body_done:
					out.append(line)
					out.append(" " * indent + "...")
					body_done = True
				continue
			skip = False
			if stripped.startswith("def ") and stripped.endswith(":"):
				out.append(line)
				skip, skip_indent, body_done = True, indent, False
				continue
			if stripped.startswith(("_rt.check_size", "_lib = ")):
				continue
			if stripped.startswith("EventCallback = "):
				out.append("EventCallback: type")
				continue
			out.append(line)
		text = "\n".join(out)
		text = re.sub(r"^EXPORTS = \{.*?^\}", "EXPORTS: dict", text, flags=re.S | re.M)
		text = re.sub(r"^RECORD_CHECKS = \{.*?^\}", "RECORD_CHECKS: dict", text, flags=re.S | re.M)
		text = re.sub(r"^ENUM_CONSTANTS = \{.*?^\}", "ENUM_CONSTANTS: dict", text, flags=re.S | re.M)
		text = re.sub(r"(?m)^    _fields_ = .*$", "    _fields_: list", text)
		return text.replace("_64 = ctypes.sizeof(ctypes.c_void_p) == 8", "_64: bool")
