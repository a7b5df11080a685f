"""Python touches on the generated classes: a class '<Name>Mixin' here becomes a base of the
generated class '<Name>' (the generator reads this file for the names). They use only the
family's own exports."""

import ctypes
from typing import TYPE_CHECKING

if TYPE_CHECKING:  # the generated classes, for the annotations
	from ._capi import MeshBuffer, Particle, SceneNode, Triangle3df  # noqa: F401


def _capi():
	from . import _capi
	return _capi


class EventMixin:
	@property
	def log_text(self) -> "str | None":
		"""The text of a log event (type LOG), decoded; None for other events."""
		c = _capi()
		if self.type != c.EventType.LOG or not self.u.log.text:
			return None
		return self.u.log.text.decode("utf-8", "replace")


class ImageMixin:
	@property
	def size(self) -> "tuple[int, int]":
		"""(width, height) in pixels."""
		d = self.get_dimension()
		return (d.Width, d.Height)

	def pixels(self) -> memoryview:
		"""The pixel memory as a writable memoryview of bytes (get_pitch() bytes a row); valid while
		the image lives."""
		size = self.get_image_data_size_in_bytes()
		address = self.lock()
		if not address or not size:
			return memoryview(b"")
		return memoryview((ctypes.c_ubyte * size).from_address(address)).cast("B")

	def tobytes(self) -> bytes:
		"""A copy of the pixel memory."""
		return self.pixels().tobytes()

	def to_numpy(self):
		"""The pixels as a NumPy array of rows x columns x bytes per pixel (a copy); needs NumPy."""
		import numpy
		width, height = self.size
		rows = numpy.frombuffer(self.tobytes(), dtype=numpy.uint8).reshape(height, self.get_pitch())
		bpp = self.get_bytes_per_pixel()
		return rows[:, : width * bpp].reshape(height, width, bpp).copy()


class MeshMixin:
	def __len__(self) -> int:
		return self.get_mesh_buffer_count()

	def buffers(self) -> "list[MeshBuffer]":
		"""The mesh buffers in order."""
		return [self.get_mesh_buffer_by_index(i) for i in range(self.get_mesh_buffer_count())]

	def __iter__(self):
		return iter(self.buffers())


class MeshBufferMixin:
	def vertices(self):
		"""The vertices as a ctypes array of Vertex, Vertex2TCoords or VertexTangents records that
		share the buffer's memory."""
		c = _capi()
		kind = {c.VertexType.STANDARD: c.Vertex, c.VertexType.VERTEX_2TCOORDS: c.Vertex2TCoords,
			c.VertexType.TANGENTS: c.VertexTangents}[self.get_vertex_type()]
		count = self.get_vertex_count()
		address = self.get_vertices()
		return (kind * count).from_address(address) if address and count else (kind * 0)()

	def indices(self) -> memoryview:
		"""The indices as a memoryview of 16-bit or 32-bit integers sharing the buffer's memory."""
		c = _capi()
		count = self.get_index_count()
		pointer = self.get_indices()
		address = ctypes.cast(pointer, ctypes.c_void_p).value
		if not address or not count:
			return memoryview(b"").cast("H")
		kind, code = (ctypes.c_uint32, "I") if self.get_index_type() == c.IndexType.INDEX_32BIT else (ctypes.c_uint16, "H")
		return memoryview((kind * count).from_address(address)).cast("B").cast(code)


class TriangleSelectorMixin:
	def triangles(self, line=None, box=None, transform=None) -> "list[Triangle3df]":
		"""The selector's triangles (those near a line or a box when one is given) as a list of
		Triangle3df records."""
		c = _capi()
		room = max(self.get_triangle_count(), 0)
		array = (c.Triangle3df * max(room, 1))()
		count = ctypes.c_int32(0)
		if line is not None:
			self.get_triangles_by_line(array, room, ctypes.byref(count), line, transform)
		elif box is not None:
			self.get_triangles_by_box(array, room, ctypes.byref(count), box, transform)
		else:
			self.get_triangles(array, room, ctypes.byref(count), transform)
		return [c.Triangle3df.from_buffer_copy(array[i]) for i in range(count.value)]


class CreationParametersMixin:
	@classmethod
	def defaults(cls, **changes):
		"""The engine's default creation parameters with the given members changed
		(window_size=(w, h) is accepted for windowSize)."""
		c = _capi()
		p = cls()
		p.deviceType = c.DeviceType.BEST
		p.driverType = c.DriverType.TAVRINE
		p.windowSize = c.Dimension2du(800, 600)
		p.bits = 16
		p.depthBits = 16
		p.doubleBuffer = True
		p.logLevel = c.LogLevel.INFORMATION
		p.usePerformanceTimer = True
		from . import _runtime
		p.sdkVersion = _runtime.SDK_VERSION.encode()
		for name, value in changes.items():
			if name == "window_size":
				name = "windowSize"
			if not any(f[0] == name for f in cls._fields_):
				raise AttributeError(f"CreationParameters has no member {name}")
			setattr(p, name, c.Dimension2du(*value) if name == "windowSize" and isinstance(value, tuple) else value)
		return p


class SceneManagerMixin:
	def scene_nodes_of_type(self, node_type, start=None) -> "list[SceneNode]":
		"""Every node of a kind below start (the root when None), in search order."""
		c = _capi()
		room = 64
		while True:
			array = (ctypes.c_void_p * room)()
			count = ctypes.c_uint32(room)
			self.get_scene_nodes_from_type(node_type, array, ctypes.byref(count), start)
			if count.value < room:
				return [c.SceneNode(array[i]) for i in range(count.value)]
			room *= 4  # the array was full: there may be more


class ParticleEmitterMixin:
	def emit(self, now: int, time_since_last_call: int) -> "list[Particle]":
		"""The particles due after time_since_last_call ms, as copies."""
		c = _capi()
		out = ctypes.c_void_p()
		count = self.emitt(now, time_since_last_call, ctypes.byref(out))
		if not out.value or count <= 0:
			return []
		return [c.Particle.from_buffer_copy(p) for p in (c.Particle * count).from_address(out.value)]
