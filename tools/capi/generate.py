#!/usr/bin/env python3
"""Generates the C interface from its declarative tables.

Reads capi/catalogue.txt (every export name the interface may have) and capi/table/*.table
(the exports that exist, with their C prototypes and the engine calls they make) and writes:

  include/qelvanta-c.h      the C header for hosts (C99)
  qelvanta-c-wrappers.cpp   the noexcept extern "C" wrappers that forward to the engine
  qelvanta-c-layout.cpp     compile-time checks that the header's records and enumerations
                            match the engine's (sizes, offsets, values, base conversions)
  qelvanta-c.map            the linker version script (only the table's names are global)
  qelvanta-c.def            the same list as a module-definition file for Windows linkers
  qelvanta-c-exports.txt    the names the library exports, one a line, sorted
  qelvanta-c-signatures.txt every export with its C result and parameters, one a line:
                            '<name>|<family or ->|<C result>|<C type> <name>, ...' (hosts and
                            tests walk it, e.g. the ctypes host takes its prototypes from it)
  qelvanta-c-calls.h        for tests: every forwarding or hand-written export as a call with
                            probe arguments (see 'Mapping tests' below)

With --python-out DIR it writes instead the Python package's generated part (tools/capi/
pythonPackage.py says how names and types map):

  _capi.py                  ctypes prototypes of every export, enumerations as enum.IntEnum,
                            records as ctypes structures with their sizes checked, one class per
                            family whose methods are its exports with the handle bound
  _capi.pyi                 the same names with their types, for editors

An export without a ' # text' comment is documented in the header (and in Python) by the engine
operation it calls.

Table syntax (one directive a line; '#' starts a comment line; ' # text' after an export is its
documentation in the header):

  include <engine header>             header the wrappers need
  scalar <C type>                     a C type passed unchanged (may be '<name> = <C typedef>')
  opaque <C name> <engine type>       an opaque pointer type outside the families
  string <C name> <engine type>       an opaque type for an engine string (path, stringc, stringw):
                                      a pointer to it crosses as the engine string by reference
  handle <Family> <engine type> [: <base family> ...]
                                      the engine interface behind a family's handle Qel<Family>
                                      (and base families, as on the family line)
  family <Family> <engine type> [: <base family> ...]
                                      starts a family block; its exports follow. The bases are
                                      the families whose interfaces the engine type derives from
                                      non-virtually; a family's bases are all those named on its
                                      family and handle lines
  functions                           starts the block of functions outside the families
  enum <C name> <engine type>         an enumeration; lines '<C constant> <value> <engine constant>'
                                      (every value is tied to the engine's by a generated check)
  record <C name> <engine type> <size 64-bit> <size 32-bit>
                                      a plain-C copy of an engine record; a '{' ... '}' block of
                                      C member declarations follows, then 'check' lines listing
                                      '<C member path>[=<engine member path>]' whose offsets agree
  complete <Family> ...               the families whose every catalogue member must have an
                                      export (the generator refuses the tables otherwise)
  cheader begin ... cheader end       C text appended to the header verbatim (inline helpers)

A family whose handle name Qel<Family> is also a record's name (Material, SNamedPath,
SViewFrustum) is a record family: its handle is a pointer to that record. Inside a family the
exports follow the catalogue's order of its members.

Export lines inside a family or functions block:

  <Member> | drop                     release one reference through the host's variable
  <Member> | userdata                 SetUserData / GetUserData of the IReferenceCounted base
  <Member> | <C result> (<C params>) | <engine call>
  <Member> | <C result> (<C params>) | hand      written by hand in capi/*.cpp

In an engine call, 'self' is the handle as a pointer to the family's engine interface and each
parameter name stands for the parameter converted to its engine type (a record passed by pointer
becomes the engine record itself); '@name' is the parameter as the host passed it.

Handles. A handle is the object's address as seen through its family's engine interface. Every
result handle is first converted (static_cast) to that interface, so a call returning a derived
interface hands out the right base subobject. A derived family ('family X ... : Base') gets a C
helper qelXAsBase that reuses the address; the layout file asserts that each such base is a
non-virtual base and lists the pairs (with a real conversion a test applies to real objects) for
a test that requires each base at the handle's address. It also asserts that no family's engine
type has a non-virtual base that is another family's type without the table declaring it. Drop
and the user-data exports reach the virtual IReferenceCounted base through the family's
interface, which finds it through the object's dynamic type.

Mapping tests. qelvanta-c-calls.h lists every export of kind call or hand as
{name, family, parameter types, thunk}; the thunk calls the export on a handle with the
arguments qel::capi::probe::arg<C type>(index), a template the test defines for every C type it
meets (distinct, asymmetric values per argument index). A recording engine object behind the
handle then shows which engine operation ran and with which arguments, so a swapped pair or a
wrong overload fails.
"""

import argparse
import os
import re
import sys

TOOL = "tools/capi/generate.py"


class TableError(Exception):
	pass


def fail(where, message):
	raise TableError(f"{where}: {message}")


class Catalogue:
	def __init__(self, path):
		self.families = {}  # family -> list of members, in order
		self.solo = []
		self.members = {}  # (family, member) -> export name
		self.names = set()
		with open(path, encoding="utf-8") as f:
			for number, line in enumerate(f, 1):
				line = line.strip()
				if not line or line.startswith("#"):
					continue
				parts = line.split()
				if len(parts) not in (2, 3) or (parts[0] == "-" and len(parts) == 3):
					fail(f"{path}:{number}", "expected '<family> <member> [<name>]' or '- <name>'")
				if parts[0] == "-":
					name = parts[1]
					self.solo.append(name)
				else:
					self.families.setdefault(parts[0], []).append(parts[1])
					name = parts[2] if len(parts) == 3 else parts[0] + parts[1]
					self.members[(parts[0], parts[1])] = name
				if name in self.names:
					fail(f"{path}:{number}", f"'{name}' listed twice")
				self.names.add(name)


class Export:
	def __init__(self, where, name, family, member, kind, result=None, params=None, call=None, doc=None):
		self.where = where
		self.name = name
		self.family = family  # None for functions outside the families
		self.member = member
		self.kind = kind  # 'drop', 'userdata', 'call', 'hand'
		self.result = result
		self.params = params or []  # list of (C type, name)
		self.call = call
		self.doc = doc


class Family:
	def __init__(self, where, name, engine, bases):
		self.where = where
		self.name = name
		self.engine = engine
		self.bases = bases
		self.exports = []

	@property
	def handle(self):
		return "Qel" + self.name


class Record:
	def __init__(self, where, cname, engine, size64, size32):
		self.where = where
		self.cname = cname
		self.engine = engine
		self.size64 = size64
		self.size32 = size32
		self.body = []
		self.checks = []  # (C path, engine path)


class Enum:
	def __init__(self, where, cname, engine):
		self.where = where
		self.cname = cname
		self.engine = engine
		self.values = []  # (C constant, value text, engine constant or None)


class Tables:
	def __init__(self, catalogue):
		self.catalogue = catalogue
		self.includes = []
		self.scalars = {}  # C type -> typedef text or None
		self.opaque = {}  # C name -> engine type
		self.strings = set()  # opaque C names that cross as references
		self.handles = {}  # family -> engine type
		self.bases = {}  # family -> base families, in order of declaration
		self.families = {}
		self.functions = []
		self.enums = []
		self.records = []
		self.cheader = []
		self.sources = []
		self.complete = []  # (where, family)

	# --- reading ---------------------------------------------------------------------------
	def read(self, path):
		self.sources.append(path)
		with open(path, encoding="utf-8") as f:
			lines = f.read().split("\n")
		block = None  # Family, 'functions', Enum, Record or None
		raw = None  # list receiving a '{ ... }' or 'cheader begin ... cheader end' block
		comment = []  # comment lines just above a directive: its documentation in the header
		for number, text in enumerate(lines, 1):
			where = f"{path}:{number}"
			stripped = text.strip()
			if raw is not None:
				if stripped == ("cheader end" if raw is self.cheader else "}"):
					raw = None
				else:
					raw.append(text.rstrip())
				continue
			if not stripped:
				comment = []
				continue
			if stripped.startswith("#"):
				comment.append(stripped.lstrip("#").strip())
				continue
			doc, comment = " ".join(comment) or None, []
			indented = text[:1] in (" ", "\t")
			word, _, rest = stripped.partition(" ")
			rest = rest.strip()
			if indented and isinstance(block, Enum):
				parts = stripped.split()
				if len(parts) != 3:
					fail(where, "expected '<C constant> <value> <engine constant>'")
				block.values.append((parts[0], parts[1], parts[2]))
				continue
			if indented and isinstance(block, Record):
				if stripped == "{":
					raw = block.body
				elif word == "check":
					for item in rest.split():
						cpath, _, epath = item.partition("=")
						block.checks.append((cpath, epath or cpath))
				else:
					fail(where, "expected '{' or 'check' inside a record")
				continue
			if indented and (isinstance(block, Family) or block == "functions"):
				self.read_export(where, block if isinstance(block, Family) else None, stripped)
				continue
			if indented:
				fail(where, "indented line outside a block")
			block = None
			if word == "include":
				self.includes.append(rest)
			elif word == "scalar":
				name, eq, typedef = rest.partition(" = ")
				self.scalars[name.strip()] = typedef.strip() if eq else None
				if eq and doc:
					self.scalars[name.strip()] = f"/** {doc} */\n{typedef.strip()}"
			elif word in ("opaque", "string"):
				parts = rest.split()
				if len(parts) != 2:
					fail(where, f"expected '{word} <C name> <engine type>'")
				self.opaque[parts[0]] = parts[1]
				if word == "string":
					self.strings.add(parts[0])
			elif word == "handle":
				head, _, bases = rest.partition(" : ")
				parts = head.split()
				if len(parts) != 2:
					fail(where, "expected 'handle <Family> <engine type> [: <base> ...]'")
				self.declare_handle(where, parts[0], parts[1], bases.split())
			elif word == "family":
				head, _, bases = rest.partition(" : ")
				parts = head.split()
				if len(parts) != 2:
					fail(where, "expected 'family <Family> <engine type> [: <base> ...]'")
				name, engine = parts
				if name in self.families:
					fail(where, f"family {name} already has a table ({self.families[name].where})")
				self.declare_handle(where, name, engine, bases.split())
				block = Family(where, name, engine, bases.split())
				self.families[name] = block
			elif word == "functions":
				block = "functions"
			elif word == "enum":
				parts = rest.split()
				if len(parts) != 2 or parts[1] == "-":
					fail(where, "expected 'enum <C name> <engine type>'")
				block = Enum(where, parts[0], parts[1])
				block.doc = doc
				self.enums.append(block)
			elif word == "record":
				parts = rest.split()
				if len(parts) != 4:
					fail(where, "expected 'record <C name> <engine type> <size 64> <size 32>'")
				block = Record(where, parts[0], parts[1], int(parts[2]), int(parts[3]))
				block.doc = doc
				self.records.append(block)
			elif word == "complete":
				self.complete.extend((where, f) for f in rest.split())
			elif word == "cheader" and rest == "begin":
				raw = self.cheader
			else:
				fail(where, f"unknown directive '{word}'")
		if raw is not None:
			fail(path, "unterminated '{' block")

	def declare_handle(self, where, family, engine, bases=()):
		if family not in self.catalogue.families:
			fail(where, f"'{family}' is not a family of the catalogue")
		if self.handles.get(family, engine) != engine:
			fail(where, f"family {family} declared as {self.handles[family]} and as {engine}")
		self.handles[family] = engine
		known = self.bases.setdefault(family, [])
		for base in bases:
			if base == family:
				fail(where, f"family {family} named as its own base")
			if base not in known:
				known.append(base)
		self.base_where = getattr(self, "base_where", {})
		self.base_where.setdefault(family, where)

	def read_export(self, where, family, text):
		doc = None
		if " # " in text:
			text, _, doc = text.partition(" # ")
		fields = [f.strip() for f in text.split("|")]
		member = fields[0]
		if family is None:
			name = member
		else:
			name = self.catalogue.members.get((family.name, member), family.name + member)
		if len(fields) == 2 and fields[1] in ("drop", "userdata"):
			if family is None:
				fail(where, f"'{fields[1]}' needs a family")
			if fields[1] == "userdata" and member not in ("SetUserData", "GetUserData"):
				fail(where, "userdata exports are SetUserData and GetUserData")
			export = Export(where, name, family, member, fields[1], doc=doc)
		elif len(fields) == 3:
			m = re.match(r"^(.*?)\s*\((.*)\)$", fields[1])
			if not m:
				fail(where, "expected '<C result> (<C params>)'")
			params = []
			for p in [p.strip() for p in m.group(2).split(",") if p.strip()]:
				pm = re.match(r"^(.*?)\s*\b(\w+)$", p)
				if not pm or not pm.group(1):
					fail(where, f"parameter '{p}' needs a type and a name")
				params.append((pm.group(1).replace(" *", "*"), pm.group(2)))
			kind = "hand" if fields[2] == "hand" else "call"
			export = Export(where, name, family, member, kind, m.group(1).replace(" *", "*"), params,
				fields[2], doc)
		else:
			fail(where, "expected '<Member> | drop', '<Member> | userdata' or "
				"'<Member> | <C result> (<C params>) | <call>'")
		if family is None:
			self.functions.append(export)
		else:
			family.exports.append(export)

	# --- checking --------------------------------------------------------------------------
	def exports(self):
		for family in self.families.values():
			yield from family.exports
		yield from self.functions

	def check(self):
		seen = {}
		for export in self.exports():
			if export.name in seen:
				fail(export.where, f"'{export.name}' already declared at {seen[export.name]}")
			seen[export.name] = export.where
			if export.name not in self.catalogue.names:
				fail(export.where, f"'{export.name}' is not in the catalogue")
			if export.family is None and export.name not in self.catalogue.solo:
				fail(export.where, f"'{export.name}' belongs to a family, not to the functions")
			if export.kind in ("call", "hand"):
				for ctype, _ in export.params:
					self.conversion(export.where, ctype)
				if export.result != "void":
					self.conversion(export.where, export.result)
		for family, bases in self.bases.items():
			for base in bases:
				if base not in self.handles:
					fail(self.base_where[family], f"base family '{base}' has no handle declaration")
		for family in self.families.values():
			order = self.catalogue.families[family.name]
			last = -1
			for export in family.exports:
				if export.member not in order:
					continue
				index = order.index(export.member)
				if index < last:
					fail(export.where, f"'{export.name}' follows {order[last]} but comes before it in the catalogue")
				last = index
		for where, name in self.complete:
			if name not in self.catalogue.families:
				fail(where, f"'{name}' is not a family of the catalogue")
			have = {e.member for e in self.families[name].exports} if name in self.families else set()
			missing = [m for m in self.catalogue.families[name] if m not in have]
			if missing:
				fail(where, f"family {name} is marked complete but lacks {', '.join(missing)}")
		names = set()
		for kind in (self.enums, self.records):
			for item in kind:
				if item.cname in names:
					fail(item.where, f"'{item.cname}' defined twice")
				names.add(item.cname)

	# --- type conversions ------------------------------------------------------------------
	def conversion(self, where, ctype):
		"""Returns (kind, engine type, const) for a C type, or fails for an unknown one."""
		if ctype in self.scalars:
			return ("scalar", None, False)
		const = ctype.startswith("const ")
		base = ctype[6:] if const else ctype
		if base.endswith("*"):
			name = base[:-1].strip()
			# A record family's handle is a record: it crosses as the record itself.
			for record in self.records:
				if record.cname == name:
					return ("recordref", record.engine, const)
			if name in self.strings:
				return ("recordref", self.opaque[name], const)
			engine = self.pointer_target(name)
			if engine:
				return ("pointer", engine, const)
		else:
			for enum in self.enums:
				if enum.cname == base:
					return ("enum", enum.engine, False)
			for record in self.records:
				if record.cname == base:
					return ("recordvalue", record.engine, False)
		fail(where, f"unknown C type '{ctype}'")

	def pointer_target(self, cname):
		if cname in self.opaque:
			return self.opaque[cname]
		if cname.startswith("Qel") and cname[3:] in self.handles:
			return self.handles[cname[3:]]
		return None

	def to_engine(self, where, ctype, expr):
		kind, engine, const = self.conversion(where, ctype)
		c = "const " if const else ""
		if kind == "pointer":
			return f"reinterpret_cast<{c}{engine}*>({expr})"
		if kind == "recordref":
			return f"(*reinterpret_cast<{c}{engine}*>({expr}))"
		if kind == "recordvalue":
			return f"qel::capi::bitCopy<{engine}>({expr})"
		if kind == "enum":
			return f"static_cast<{engine}>({expr})"
		return f"({expr})"

	def to_c(self, where, ctype, expr):
		kind, engine, const = self.conversion(where, ctype)
		c = "const " if const else ""
		base = ctype[6:] if const else ctype
		if kind == "pointer":
			# Converting to the family's interface first picks the right base subobject when
			# the engine call returns a derived interface.
			return f"reinterpret_cast<{ctype}>(static_cast<{c}{engine}*>({expr}))"
		if kind == "recordref":
			return f"reinterpret_cast<{ctype}>(&({expr}))"
		if kind == "recordvalue":
			return f"qel::capi::bitCopy<{base}>({expr})"
		if kind == "enum":
			return f"static_cast<{base}>({expr})"
		return expr

	# --- writing ---------------------------------------------------------------------------
	def banner(self, comment):
		sources = ", ".join(sorted(os.path.basename(s) for s in self.sources))
		return (f"{comment} Generated by {TOOL} from capi/catalogue.txt and capi/table/ "
			f"({sources}).\n{comment} Do not edit: change the tables and rebuild.\n")

	def banner_c(self):
		return "/* " + " ".join(self.banner("").split()) + " */"

	def prototype(self, export):
		params = list(export.params)
		result = export.result
		if export.kind == "drop":
			result, params = "bool", [(export.family.handle + "**", "handle")]
		elif export.kind == "userdata" and export.member == "SetUserData":
			result, params = "void", [(export.family.handle + "*", "self"), ("void*", "data")]
		elif export.kind == "userdata":
			result, params = "void*", [(export.family.handle + "*", "self")]
		elif export.family is not None:
			params = [(export.family.handle + "*", "self")] + params
		text = ", ".join(f"{t} {n}" for t, n in params) or "void"
		return f"{result} {export.name}({text})"

	def header(self):
		out = [self.banner_c(),
			"/* The flat C interface of the Qelvanta engine, usable from C99 and C++.",
			"   Every engine object is reached through an opaque handle; a handle of a derived",
			"   family converts to its base families with the qel<Derived>As<Base> helpers.",
			"   Wide texts are the platform's wchar_t (32-bit UTF-32 on Linux, 16-bit on Windows).",
			"   Booleans are 8-bit (bool of <stdbool.h>).",
			"   Paths and strings cross as pointers to QelPath, QelStringc and QelStringw records built",
			"   with getpath, getstringc and getstringw. A pointer an export returns to a text or a",
			"   record points into the engine object that answered (each export's comment says which",
			"   when it is not the handle's object) and stays valid until that object changes the",
			"   value or is destroyed; records returned by value are the host's. */",
			"#ifndef QELVANTA_C_H_INCLUDED", "#define QELVANTA_C_H_INCLUDED", "",
			"#include <stdbool.h>", "#include <stddef.h>", "#include <stdint.h>", "#include <string.h>", "#include <wchar.h>",
			"",
			"#if defined(_WIN32)",
			"#  if defined(QEL_CAPI_BUILD)",
			"#    define QEL_CAPI __declspec(dllexport)",
			"#  else",
			"#    define QEL_CAPI __declspec(dllimport)",
			"#  endif",
			"#else",
			"#  define QEL_CAPI __attribute__((visibility(\"default\")))",
			"#endif",
			"#ifdef __cplusplus",
			"#  define QEL_NOEXCEPT noexcept",
			"extern \"C\" {",
			"#else",
			"#  define QEL_NOEXCEPT",
			"#endif",
			"",
			"/* Compile-time check usable in C99: a negative array size fails the build. */",
			"#define QEL_C_CHECK(name, cond) typedef char qel_check_##name[(cond) ? 1 : -1]",
			"#define QEL_C_64BIT (UINTPTR_MAX > 0xFFFFFFFFu)",
			"", "/* Handles: one opaque type per family. */"]
		records = {r.cname for r in self.records}
		for family in sorted(self.catalogue.families):
			if f"Qel{family}" not in records:  # a record family's handle is the record itself
				out.append(f"typedef struct Qel{family} Qel{family};")
		for cname in self.opaque:
			out.append(f"typedef struct {cname} {cname};")
		out.append("")
		for enum in self.enums:
			if enum.doc:
				out.append(f"/** {enum.doc} */")
			out.append(f"typedef enum {enum.cname}")
			out.append("{")
			for cconst, value, _ in enum.values:
				out.append(f"\t{cconst} = {value},")
			out.append(f"\t{enum.cname}_FORCE_32BIT = 0x7fffffff")
			out.append(f"}} {enum.cname};")
			out.append(f"QEL_C_CHECK({enum.cname}, sizeof({enum.cname}) == 4);")
			out.append("")
		for record in self.ordered_records():
			out.append(f"/** {record.doc or 'Plain-C copy of ' + record.engine + '.'} */")
			out.append(f"typedef struct {record.cname}")
			out.append("{")
			out.extend(record.body)
			out.append(f"}} {record.cname};")
			out.append(f"QEL_C_CHECK({record.cname}, sizeof({record.cname}) == "
				f"(QEL_C_64BIT ? {record.size64} : {record.size32}));")
			out.append("")
		for name, typedef in self.scalars.items():
			if typedef:
				out.append(typedef)
		out.append("")
		groups = [(f, f.exports) for f in sorted(self.families.values(), key=lambda f: f.name)]
		groups.append((None, self.functions))
		for family, exports in groups:
			if not exports:
				continue
			if family:
				out.append(f"/* --- {family.name}: handle {family.handle} ({family.engine}) --- */")
			else:
				out.append("/* --- Functions outside the families --- */")
			for export in exports:
				out.append(f"/** {export.doc or self.default_doc(export)} */")
				out.append(f"QEL_CAPI {self.prototype(export)} QEL_NOEXCEPT;")
			out.append("")
		out.append("/* --- Conversions from a derived family's handle to its base families --- */")
		for derived, base in self.base_pairs():
			out.append(f"static inline Qel{base}* qel{derived}As{base}(Qel{derived}* handle)")
			out.append(f"{{\n\treturn (Qel{base}*)(void*)handle;\n}}")
		out.append("")
		out.extend(self.cheader)
		out += ["", "#ifdef __cplusplus", "}", "#endif", "#endif", ""]
		return "\n".join(out)

	def default_doc(self, export):
		"""One line for an export whose table line has no comment: what it calls."""
		if export.kind == "drop":
			return "Releases one reference; true and *handle = NULL when that destroyed the object."
		if export.kind == "userdata":
			if export.member == "SetUserData":
				return "Attaches a host pointer to the object (shared by all its handles)."
			return "The host pointer attached to the object (shared by all its handles)."
		if export.kind == "hand":
			return f"{export.member} of {export.family.engine if export.family else 'the library'} (written by hand)."
		m = re.search(r"(?:->|\.)\s*(\w+)\s*\(", export.call)
		if m and export.family:
			return f"Calls {export.family.engine}::{m.group(1)}."
		m = re.match(r"^\s*([\w:]+)\s*\(", export.call)
		if m and m.group(1) != "sizeof":
			return f"Calls {m.group(1)}."
		return f"Returns {export.call.strip()}."

	def ordered_records(self):
		done, result, pending = set(), [], list(self.records)
		while pending:
			for record in pending:
				body = " ".join(record.body)
				needs = [r.cname for r in self.records if r is not record and
					re.search(rf"\b{r.cname}\b", body)]
				if all(n in done for n in needs):
					result.append(record)
					done.add(record.cname)
					pending.remove(record)
					break
			else:
				fail(pending[0].where, "records refer to each other in a cycle")
		return result

	def base_pairs(self):
		"""Every (derived, base) pair, bases found transitively through the tables."""
		pairs = []
		for family in sorted(self.bases):
			stack, seen = list(self.bases[family]), []
			while stack:
				base = stack.pop(0)
				if base in seen:
					continue
				seen.append(base)
				stack.extend(self.bases.get(base, []))
			pairs.extend((family, b) for b in seen)
		return pairs

	def wrapper(self, export):
		family = export.family
		where = export.where
		proto = self.prototype(export)
		lines = [f"QEL_CAPI {proto} noexcept", "{"]
		if export.kind == "drop":
			lines += [
				"\tif (!handle || !*handle)",
				"\t\treturn false;",
				f"\tconst qel::IReferenceCounted* object = reinterpret_cast<{family.engine}*>(*handle);",
				"\tif (!object->drop())",
				"\t\treturn false;",
				"\t*handle = nullptr;",
				"\treturn true;"]
		elif export.kind == "userdata":
			access = "setUserData(data)" if export.member == "SetUserData" else "getUserData()"
			ret = "" if export.member == "SetUserData" else "return "
			lines.append(f"\t{ret}static_cast<qel::IReferenceCounted*>("
				f"reinterpret_cast<{family.engine}*>(self))->{access};")
		else:
			call = export.call
			for ctype, name in export.params:
				converted = self.to_engine(where, ctype, name)
				call = re.sub(rf"(?<![\w.>:@]){name}\b", lambda _: converted, call)
				call = re.sub(rf"@{name}\b", name, call)
			if family is not None:
				self_expr = f"reinterpret_cast<{family.engine}*>(self)"
				call = re.sub(r"(?<![\w.>:])self\b", lambda _: self_expr, call)
			if export.result == "void":
				lines.append(f"\t{call};")
			else:
				lines.append(f"\treturn {self.to_c(where, export.result, call)};")
		lines.append("}")
		return "\n".join(lines)

	def wrappers(self):
		out = [self.banner("//"), "// The C interface: each export forwards to one engine operation.",
			"#include \"qelvanta-c.h\"", "#include \"capiConvert.h\"", "#include <new>"]
		out += [f"#include \"{i}\"" for i in self.includes]
		out += ["", "extern \"C\"", "{", ""]
		for export in self.exports():
			if export.kind != "hand":
				out.append(self.wrapper(export))
				out.append("")
		out += ["} // extern \"C\"", ""]
		return "\n".join(out)

	def layout(self):
		out = [self.banner("//"),
			"// Checks that the C header's records, enumerations and handle conversions agree",
			"// with the engine's. Compiled into the library and, for both pointer widths, as a test.",
			"#include \"qelvanta-c.h\"", "#include \"capiConvert.h\""]
		out += [f"#include \"{i}\"" for i in self.includes]
		out += ["#include <cstddef>", "#include <type_traits>", "",
			"// Records holding engine strings are not standard-layout; without virtual bases the",
			"// compiler still gives their members fixed offsets.",
			"#pragma GCC diagnostic ignored \"-Winvalid-offsetof\"", ""]
		for record in self.records:
			e, c = record.engine, record.cname
			out.append(f"static_assert(sizeof({c}) == sizeof({e}) && alignof({c}) == alignof({e}), "
				f"\"{c} has the size of {e}\");")
			out.append(f"static_assert(sizeof({c}) == (QEL_64BIT ? {record.size64} : {record.size32}), "
				f"\"{c} size\");")
			for cpath, epath in record.checks:
				out.append(f"static_assert(offsetof({c}, {cpath}) == offsetof({e}, {epath}), "
					f"\"{c}.{cpath} sits where {e}::{epath} does\");")
		for enum in self.enums:
			for cconst, _, econst in enum.values:
				if econst:
					out.append(f"static_assert(static_cast<long long>({cconst}) == "
						f"static_cast<long long>({econst}), \"{cconst} equals {econst}\");")
			out.append(f"static_assert(sizeof({enum.engine}) == 4, \"{enum.engine} is 32-bit\");")
		declared = set(self.base_pairs())
		for derived, base in sorted(declared):
			d, b = self.handles[derived], self.handles[base]
			# A non-virtual base can be reached by static_cast from the base to the derived
			# type; such a base at offset 0 makes the header's pointer conversion exact.
			out.append(f"static_assert(qel::capi::isNonVirtualBase<{b}, {d}>(), "
				f"\"{base} is a non-virtual base of {derived}\");")
		# Every family deriving (non-virtually) from another family's interface says so in its
		# table, so that the header offers the conversion and the tests check it.
		for derived in sorted(self.handles):
			for base in sorted(self.handles):
				if derived == base or (derived, base) in declared:
					continue
				d, b = self.handles[derived], self.handles[base]
				if d == b:
					continue
				out.append(f"static_assert(!qel::capi::isUndeclaredBase<{b}, {d}>(), "
					f"\"{derived} derives from {base}: declare it with 'family {derived} ... : {base}'\");")
		out.append("")
		out.append("namespace qel::capi")
		out.append("{")
		out.append("//! Every (derived, base) handle pair with the offset of the base subobject and the")
		out.append("//! conversion itself; the tests require the base at the handle's address, on a")
		out.append("//! stand-in object for every pair and on real objects where they can make one.")
		out.append("const BaseOffset baseOffsets[] = {")
		for derived, base in self.base_pairs():
			d, b = self.handles[derived], self.handles[base]
			out.append(f"\t{{\"{derived}\", \"{base}\", &baseOffset<{b}, {d}>, &toBase<{b}, {d}>}},")
		out.append("\t{nullptr, nullptr, nullptr, nullptr}};")
		out.append("} // namespace qel::capi")
		out.append("")
		return "\n".join(out)

	def signatures(self):
		"""One line per export: name|family|result|parameters (the handle included)."""
		lines = []
		for export in sorted(self.exports(), key=lambda e: e.name):
			proto = self.prototype(export)
			head, _, params = proto.partition("(")
			result = head[: -len(export.name)].strip()
			lines.append(f"{export.name}|{export.family.name if export.family else '-'}|{result}|"
				f"{params[:-1] if params[:-1] != 'void' else ''}")
		return "".join(line + "\n" for line in lines)

	def kind_letter(self, where, ctype):
		kind, _, _ = self.conversion(where, ctype)
		if kind == "enum":
			return "e"
		base = ctype[6:] if ctype.startswith("const ") else ctype
		if base in ("QelPath*", "QelStringc*"):
			return "s"
		if base == "QelStringw*":
			return "w"
		if kind != "scalar":
			return "r"
		return {"bool": "b", "int32_t": "i", "uint32_t": "u", "float": "f", "long": "l", "const char*": "s",
			"const wchar_t*": "w", "QelEventCallback": "c"}.get(ctype, "r")

	def calls(self):
		"""The probe calls of the mapping tests (see the module's documentation)."""
		out = [self.banner("//"),
			"// Every forwarding and hand-written export as a call with probe arguments, for tests.",
			"#ifndef QELVANTA_C_CALLS_H_INCLUDED", "#define QELVANTA_C_CALLS_H_INCLUDED",
			"#include \"qelvanta-c.h\"", "",
			"namespace qel::capi::probe", "{",
			"//! The argument a probe call passes at a position; defined by the test.",
			"template <class T>", "T arg(int index);", "",
			"struct Call", "{",
			"\tconst char* name;", "\tconst char* family; //!< null outside the families",
			"\tconst char* params; //!< the C types after the handle, ', ' between them",
			"\t//! one letter per parameter: i u f l b (scalars), s w (texts), e (enumeration),",
			"\t//! r (record, handle or other pointer), c (callback)",
			"\tconst char* kinds;",
			"\tvoid (*call)(void* self);", "};", "",
			"inline const Call calls[] = {"]
		for export in self.exports():
			if export.kind not in ("call", "hand"):
				continue
			args = [f"arg<{t}>({i})" for i, (t, _) in enumerate(export.params)]
			if export.family:
				args.insert(0, f"static_cast<{export.family.handle}*>(self)")
				unused = ""
			else:
				unused = "(void)self; "
			call = f"{export.name}({', '.join(args)})"
			if export.result != "void":
				call = f"(void){call}"
			types = ", ".join(t for t, _ in export.params)
			kinds = "".join(self.kind_letter(export.where, t) for t, _ in export.params)
			family = f"\"{export.family.name}\"" if export.family else "nullptr"
			out.append(f"\t{{\"{export.name}\", {family}, \"{types}\", \"{kinds}\", "
				f"[](void* self) {{ {unused}{call}; }}}},")
		out += ["\t{nullptr, nullptr, nullptr, nullptr, nullptr}};", "} // namespace qel::capi::probe", "#endif", ""]
		return "\n".join(out)

	def export_names(self):
		return sorted(e.name for e in self.exports())

	def version_script(self):
		body = "".join(f"\t\t{n};\n" for n in self.export_names())
		return (f"{self.banner_c()}\n"
			f"{{\n\tglobal:\n{body}\tlocal:\n\t\t*;\n}};\n")


def write_if_changed(path, text):
	"""Leaves unchanged files alone so that the build does not recompile what did not change."""
	try:
		with open(path, encoding="utf-8") as f:
			if f.read() == text:
				return
	except OSError:
		pass
	os.makedirs(os.path.dirname(path), exist_ok=True)
	with open(path, "w", encoding="utf-8") as f:
		f.write(text)


def main(argv):
	parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
	parser.add_argument("--catalogue", required=True)
	parser.add_argument("--out", help="output folder of the C interface")
	parser.add_argument("--python-out", help="write only the Python module and its stubs into this folder")
	parser.add_argument("--python-mixins", help="the package's _mixins.py (its <Name>Mixin classes become bases)")
	parser.add_argument("tables", nargs="+")
	args = parser.parse_args(argv)
	if not args.out and not args.python_out:
		parser.error("--out or --python-out is required")
	try:
		tables = Tables(Catalogue(args.catalogue))
		for path in sorted(args.tables):
			tables.read(path)
		tables.check()
		if args.python_out:
			import pythonPackage
			mixins = []
			if args.python_mixins:
				with open(args.python_mixins, encoding="utf-8") as f:
					mixins = re.findall(r"^class (\w+Mixin)\b", f.read(), flags=re.M)
			writer = pythonPackage.PythonWriter(tables, mixins)
			write_if_changed(os.path.join(args.python_out, "_capi.py"), writer.module())
			write_if_changed(os.path.join(args.python_out, "_capi.pyi"), writer.stubs())
			return 0
		write_if_changed(os.path.join(args.out, "include", "qelvanta-c.h"), tables.header())
		write_if_changed(os.path.join(args.out, "qelvanta-c-wrappers.cpp"), tables.wrappers())
		write_if_changed(os.path.join(args.out, "qelvanta-c-layout.cpp"), tables.layout())
		write_if_changed(os.path.join(args.out, "qelvanta-c.map"), tables.version_script())
		write_if_changed(os.path.join(args.out, "qelvanta-c.def"),
			"; " + " ".join(tables.banner("").split()) + "\nEXPORTS\n" +
			"".join(f"\t{n}\n" for n in tables.export_names()))
		write_if_changed(os.path.join(args.out, "qelvanta-c-signatures.txt"), tables.signatures())
		write_if_changed(os.path.join(args.out, "qelvanta-c-calls.h"), tables.calls())
		write_if_changed(os.path.join(args.out, "qelvanta-c-exports.txt"),
			"".join(n + "\n" for n in tables.export_names()))
	except (TableError, OSError, ValueError) as e:
		print(f"generate.py: error: {e}", file=sys.stderr)
		return 1
	return 0


if __name__ == "__main__":
	sys.exit(main(sys.argv[1:]))
