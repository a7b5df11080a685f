"""Finding and binding the shared library, and the conversions between Python values and the
C interface's types that the generated module (_capi.py) applies to every argument and result."""

import ctypes
import os
import sys
import traceback

if sys.platform == "win32":
	LIBRARY_NAME = "qelvanta-c-64.dll" if ctypes.sizeof(ctypes.c_void_p) == 8 else "qelvanta-c-32.dll"
elif sys.platform == "darwin":
	LIBRARY_NAME = "libqelvanta-c-64.dylib"
else:
	LIBRARY_NAME = "libqelvanta-c-64.so"

SDK_VERSION = "1.8.6"  # the interface version this package was written for (QEL_SDK_VERSION in C)
Buffer = object  # anything ctypes takes for a pointer: an address, bytes, a ctypes array or byref()


class LibraryNotFound(ImportError):
	"""The shared library is neither inside the package nor where QEL_LIBRARY points."""


def candidates():
	"""Where the library is looked for, in order: inside the package, then QEL_LIBRARY."""
	paths = [os.path.join(os.path.dirname(os.path.abspath(__file__)), LIBRARY_NAME)]
	named = os.environ.get("QEL_LIBRARY")
	if named:
		paths.append(named)
	return paths


def load_library():
	tried = []
	for path in candidates():
		if not os.path.exists(path):
			tried.append(f"{path} (no such file)")
			continue
		try:
			return ctypes.CDLL(path)
		except OSError as e:
			tried.append(f"{path} ({e})")
	if "QEL_LIBRARY" not in os.environ:
		tried.append("QEL_LIBRARY (not set)")
	raise LibraryNotFound("qelvanta: cannot load the engine's shared library " + LIBRARY_NAME +
		"; tried:\n  " + "\n  ".join(tried) +
		"\nInstall the package with the library inside it, or set QEL_LIBRARY to the library's path.")


LIBRARY = None


def bind(exports):
	"""Loads the library and gives every export its result and argument types."""
	global LIBRARY
	LIBRARY = load_library()
	missing = []
	for name, (_, _, _, _, restype, argtypes) in exports.items():
		try:
			function = getattr(LIBRARY, name)
		except AttributeError:
			missing.append(name)
			continue
		function.restype = restype
		function.argtypes = argtypes
	if missing:
		raise ImportError(f"qelvanta: the library {LIBRARY._name} lacks {len(missing)} exports of this package "
			f"(another version?): {', '.join(missing[:10])}{' ...' if len(missing) > 10 else ''}")
	return LIBRARY


# --- records ----------------------------------------------------------------------------------
class Record(ctypes.Structure):
	"""Base of the records: built from values or tuples, compared by content, unpacked as tuples."""

	def __iter__(self):
		for field in self._fields_:
			yield getattr(self, field[0])

	def __eq__(self, other):
		if isinstance(other, tuple):
			return tuple(self) == other
		return type(other) is type(self) and bytes(self) == bytes(other)

	def __hash__(self):
		return hash(bytes(self))

	def __repr__(self):
		return f"{type(self).__name__}({', '.join(f'{f[0]}={getattr(self, f[0])!r}' for f in self._fields_)})"


def check_size(cls, size64, size32):
	expected = size64 if ctypes.sizeof(ctypes.c_void_p) == 8 else size32
	if ctypes.sizeof(cls) != expected:
		raise ImportError(f"qelvanta: {cls._c_name} takes {ctypes.sizeof(cls)} bytes in Python, "
			f"{expected} in the library")


def required(v, name):
	"""Refuses None where the engine takes a record or string by reference."""
	if v is None:
		raise TypeError(f"{name} may not be None")
	return v


def record_value(cls, v):
	return v if isinstance(v, cls) else cls(*v)


def record_in(cls, v):
	"""A record the library reads: the record itself, a tuple of its members, or None."""
	if v is None or isinstance(v, (ctypes._Pointer, ctypes.Array)):
		return v
	return ctypes.byref(v if isinstance(v, cls) else cls(*v))


def record_ref(cls, v):
	"""A record the library may write: the host's record (or None)."""
	if v is None or isinstance(v, (ctypes._Pointer, ctypes.Array)):
		return v
	if not isinstance(v, cls):
		v = cls(*v)
	return ctypes.byref(v)


def record_copy(cls, pointer):
	"""A record the library points to read-only: a copy the host keeps."""
	return cls.from_buffer_copy(pointer.contents) if pointer else None


def record_view(cls, pointer):
	"""A record the library points to for writing: the engine's record itself, edited in place."""
	return pointer.contents if pointer else None


def enum_out(cls, value):
	try:
		return cls(value)
	except ValueError:
		return value


# --- handles ----------------------------------------------------------------------------------
class Handle:
	"""An engine object seen through one family. Handles of one object compare equal whatever
	their family; 'with' releases the reference the host holds (drop())."""

	__slots__ = ("_address",)
	_c_name = "void"
	_drop_name = None

	def __init__(self, address):
		if not address:
			raise ValueError(f"{type(self).__name__}: null handle")
		self._address = int(address)

	def _self(self):
		if self._address is None:
			raise ValueError(f"{type(self).__name__}: the handle was dropped")
		return self._address

	@property
	def address(self):
		"""The handle as an integer address (None after the last drop())."""
		return self._address

	@property
	def _as_parameter_(self):
		return ctypes.c_void_p(self._self())

	def as_(self, cls):
		"""The same object through another family: the caller knows the object is of that kind."""
		return cls(self._self())

	def drop(self):
		"""Releases one reference; True when that destroyed the object (the handle is then empty)."""
		if self._drop_name is None:
			raise TypeError(f"{type(self).__name__} objects are not released by the host")
		if self._address is None:
			return False
		variable = ctypes.c_void_p(self._address)
		destroyed = bool(getattr(LIBRARY, self._drop_name)(ctypes.byref(variable)))
		if destroyed:
			self._address = None
		return destroyed

	def __enter__(self):
		return self

	def __exit__(self, *exc):
		self.drop()
		return False

	def __eq__(self, other):
		# One address is one object whatever family it is seen through (a derived family's base
		# sits at the handle's address).
		return isinstance(other, Handle) and other._address is not None and other._address == self._address

	def __hash__(self):
		return hash(self._address)

	def __repr__(self):
		where = f"0x{self._address:x}" if self._address else "dropped"
		return f"<{type(self).__name__} {where}>"


def handle_in(cls, v):
	if v is None:
		return None
	if isinstance(v, cls):
		return v._self()
	if isinstance(v, int):
		return v
	raise TypeError(f"expected {cls.__name__} or None, got {type(v).__name__} "
		f"(use .as_({cls.__name__}) when the object is of that kind)")


def handle_out(cls, address):
	return cls(address) if address else None


# --- texts and engine strings -----------------------------------------------------------------
def text_in(v):
	if v is None or isinstance(v, bytes):
		return v
	if isinstance(v, str):
		return v.encode("utf-8")
	raise TypeError(f"expected str, bytes or None, got {type(v).__name__}")


def text_out(v):
	return None if v is None else v.decode("utf-8", "replace")


class EngineString:
	"""A path, stringc or stringw the engine built in memory this object holds. The engine never
	frees a string's characters, so the package keeps the strings it builds, one per text."""

	__slots__ = ("kind", "text", "_memory", "address")
	_cache = {}
	_CACHE_LIMIT = 4096

	def __init__(self, kind, text=None, address=None):
		self.kind = kind
		self.text = text
		self._memory = None
		self.address = address
		if address is None:
			size = getattr(LIBRARY, "sizeof" + kind)()
			self._memory = (ctypes.c_void_p * ((size + 7) // 8))()
			build = getattr(LIBRARY, "get" + kind)
			self.address = build(self._memory, text if kind == "stringw" else text.encode("utf-8"))

	@classmethod
	def of(cls, kind, v):
		if isinstance(v, EngineString):
			return v
		if isinstance(v, bytes):
			v = v.decode("utf-8", "surrogateescape")
		elif isinstance(v, os.PathLike):
			v = os.fspath(v)
		if not isinstance(v, str):
			raise TypeError(f"expected str, bytes or a path for a {kind}, got {type(v).__name__}")
		key = (kind, v)
		made = cls._cache.get(key)
		if made is None:
			made = cls(kind, v)
			if len(cls._cache) < cls._CACHE_LIMIT:
				cls._cache[key] = made
		return made

	@classmethod
	def wrap(cls, address, kind):
		"""An engine string the library returned (its text is not readable through the interface)."""
		return cls(kind, None, address) if address else None

	@property
	def _as_parameter_(self):
		return ctypes.c_void_p(self.address)

	def __str__(self):
		return self.text if self.text is not None else f"<{self.kind} 0x{self.address:x}>"

	def __repr__(self):
		return f"EngineString({self.kind!r}, {self.text!r})"


def _string_in(kind, v):
	return None if v is None else EngineString.of(kind, v).address


def path_in(v):
	return _string_in("path", v)


def stringc_in(v):
	return _string_in("stringc", v)


def stringw_in(v):
	return _string_in("stringw", v)


# --- the host event callback ------------------------------------------------------------------
EventCallback = None
_callbacks = [None, None]  # the one the library holds now, and the one before it


def set_event_type(event):
	global EventCallback
	EventCallback = ctypes.CFUNCTYPE(ctypes.c_bool, ctypes.POINTER(event))
	return EventCallback


def callback_in(function):
	"""A Python callable taking an Event and returning True to absorb it, kept alive while the
	library may call it (one callback for the whole library, as in C). The Event is the engine's
	record, valid during the call: Event.from_buffer_copy(event) keeps a copy."""
	if function is None:
		thunk = None
	elif isinstance(function, EventCallback):
		thunk = function
	else:
		if not callable(function):
			raise TypeError("the event callback must be callable or None")

		def call(event):
			try:
				return bool(function(event.contents))
			except BaseException:  # an exception must not cross the C frames below
				traceback.print_exc()
				return False
		thunk = EventCallback(call)
		thunk.python = function
	_callbacks[1], _callbacks[0] = _callbacks[0], thunk
	return ctypes.cast(thunk, ctypes.c_void_p).value if thunk is not None else None


def callback_out(address):
	"""The callable the library holds: the host's Python callable when it was set from here."""
	if not address:
		return None
	for thunk in _callbacks:
		if thunk is not None and ctypes.cast(thunk, ctypes.c_void_p).value == address:
			return getattr(thunk, "python", thunk)
	return EventCallback(address)
