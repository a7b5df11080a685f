#!/usr/bin/env python3
"""A Python host of the C interface through ctypes: argument and result types declared, the
callback kept alive for as long as the library may call it. The prototypes come from the
generated list of signatures; a few are written out by hand, as a host written to the interface
would, and must agree with it. Usage: ctypesTest.py <library> <signatures>"""

import ctypes
import os
import shutil
import sys
import tempfile
import unittest

LIBRARY = None
SIGNATURES = None
KEEP = []  # every callback handed to the library stays alive until the process ends


class CreationParameters(ctypes.Structure):
	_fields_ = [
		("deviceType", ctypes.c_int32), ("driverType", ctypes.c_int32),
		("windowWidth", ctypes.c_uint32), ("windowHeight", ctypes.c_uint32),
		("bits", ctypes.c_uint8), ("depthBits", ctypes.c_uint8), ("fullscreen", ctypes.c_bool),
		("stencilBuffer", ctypes.c_bool), ("vsync", ctypes.c_bool), ("antiAlias", ctypes.c_uint8),
		("srgb", ctypes.c_bool), ("alphaChannel", ctypes.c_bool), ("doubleBuffer", ctypes.c_bool),
		("ignoreInput", ctypes.c_bool), ("stereoBuffer", ctypes.c_bool),
		("highPrecisionFpu", ctypes.c_bool), ("eventReceiver", ctypes.c_void_p),
		("windowId", ctypes.c_void_p), ("logLevel", ctypes.c_int32),
		("displayAdapter", ctypes.c_uint32), ("driverMultithreaded", ctypes.c_bool),
		("usePerformanceTimer", ctypes.c_bool), ("sdkVersion", ctypes.c_char_p)]


class UserPayload(ctypes.Structure):
	_fields_ = [("data1", ctypes.c_int32), ("data2", ctypes.c_int32)]


class LogPayload(ctypes.Structure):
	_fields_ = [("text", ctypes.c_char_p), ("level", ctypes.c_int32)]


class Payload(ctypes.Union):
	# The GUI payload (two pointers and a kind) gives the union its size and alignment.
	_fields_ = [("user", UserPayload), ("log", LogPayload),
		("gui", ctypes.c_void_p * 3)]


class Event(ctypes.Structure):
	_fields_ = [("type", ctypes.c_int32), ("u", Payload)]


EVENT_LOG, EVENT_USER = 4, 5
DEVICE_CONSOLE, DRIVER_NULL = 6, 0
CALLBACK = ctypes.CFUNCTYPE(ctypes.c_bool, ctypes.POINTER(Event))


class Vector3df(ctypes.Structure):
	_fields_ = [("X", ctypes.c_float), ("Y", ctypes.c_float), ("Z", ctypes.c_float)]


class Vector2df(ctypes.Structure):
	_fields_ = [("X", ctypes.c_float), ("Y", ctypes.c_float)]


class Vector2di(ctypes.Structure):
	_fields_ = [("X", ctypes.c_int32), ("Y", ctypes.c_int32)]


class Dimension2du(ctypes.Structure):
	_fields_ = [("Width", ctypes.c_uint32), ("Height", ctypes.c_uint32)]


class Vertex(ctypes.Structure):
	_fields_ = [("Pos", Vector3df), ("Normal", Vector3df), ("Color", ctypes.c_uint32), ("TCoords", Vector2df)]


class Matrix4(ctypes.Structure):
	_fields_ = [("M", ctypes.c_float * 16)]


# The records that cross by value, by their C names; every other record crosses by pointer.
BY_VALUE = {"QelVector3df": Vector3df, "QelVector2df": Vector2df, "QelVector2di": Vector2di,
	"QelDimension2du": Dimension2du, "QelDimension2di": Vector2di, "QelDimension2df": Vector2df}
SCALARS = {"void": None, "bool": ctypes.c_bool, "int32_t": ctypes.c_int32, "uint32_t": ctypes.c_uint32,
	"float": ctypes.c_float, "long": ctypes.c_long, "const char*": ctypes.c_char_p, "const wchar_t*": ctypes.c_wchar_p}


def ctype_of(text):
	"""The ctypes type of a C type of the interface (pointers as addresses, enumerations as
	32-bit integers); KeyError for a record by value this host does not know."""
	if text in SCALARS:
		return SCALARS[text]
	if text == "QelEventCallback":
		return CALLBACK
	if text.endswith("*"):
		return ctypes.c_void_p
	if text in BY_VALUE:
		return BY_VALUE[text]
	if text.startswith("Qel") and text.endswith(("Type", "Format", "Level", "State", "Kind", "Flag", "Feature",
			"Mapping", "Selector", "Event", "Code", "Mask")):
		return ctypes.c_int32
	raise KeyError(text)


def read_signatures(path):
	"""name -> (result, [argument types]) for every export whose types this host knows."""
	result = {}
	with open(path, encoding="utf-8") as f:
		for line in f:
			name, _, ret, params = line.rstrip("\n").split("|")
			try:
				types = [ctype_of(p.rsplit(" ", 1)[0].strip()) for p in params.split(",") if p.strip()]
				result[name] = (ctype_of(ret), types)
			except KeyError:
				continue
	return result


def load(path):
	lib = ctypes.CDLL(path)
	generated = read_signatures(SIGNATURES)
	for name, (result, arguments) in generated.items():
		function = getattr(lib, name)
		function.restype = result
		function.argtypes = arguments
	lib.generated = generated
	signatures = {
		"sizeofSQelvantaCreationParameters": (ctypes.c_uint32, []),
		"sizeofstringc": (ctypes.c_uint32, []),
		"IsDriverSupported": (ctypes.c_bool, [ctypes.c_int32]),
		"CreateDeviceEx": (ctypes.c_void_p, [ctypes.POINTER(CreationParameters), CALLBACK]),
		"DeviceDrop": (ctypes.c_bool, [ctypes.POINTER(ctypes.c_void_p)]),
		"DevicePostEventFromUser": (ctypes.c_bool, [ctypes.c_void_p, ctypes.POINTER(Event)]),
		"DeviceGetVersion": (ctypes.c_char_p, [ctypes.c_void_p]),
		"DeviceSetUserData": (None, [ctypes.c_void_p, ctypes.c_void_p]),
		"DeviceGetUserData": (ctypes.c_void_p, [ctypes.c_void_p]),
		"DeviceGetLogger": (ctypes.c_void_p, [ctypes.c_void_p]),
		"LoggerLog": (None, [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int32]),
		"getstringc": (ctypes.c_void_p, [ctypes.c_void_p, ctypes.c_char_p]),
	}
	for name, (result, arguments) in signatures.items():
		function = getattr(lib, name)
		function.restype = result
		function.argtypes = arguments
	lib.handwritten = signatures
	return lib


def default_parameters():
	p = CreationParameters()
	p.deviceType, p.driverType = DEVICE_CONSOLE, DRIVER_NULL
	p.windowWidth, p.windowHeight = 800, 600
	p.bits = p.depthBits = 16
	p.doubleBuffer = p.usePerformanceTimer = True
	p.logLevel = 1
	p.sdkVersion = b"1.8.6"
	return p


class CtypesHost(unittest.TestCase):
	@classmethod
	def setUpClass(cls):
		cls.lib = load(LIBRARY)

	def setUp(self):
		self.events = []

		def on_event(event):
			e = event.contents
			if e.type == EVENT_USER:
				self.events.append(("user", e.u.user.data1, e.u.user.data2))
			elif e.type == EVENT_LOG:
				self.events.append(("log", e.u.log.text.decode(), e.u.log.level))
			return e.type == EVENT_USER
		# Kept alive: the library calls it until another callback replaces it.
		self.callback = CALLBACK(on_event)
		KEEP.append(self.callback)
		self.parameters = default_parameters()
		self.device = ctypes.c_void_p(self.lib.CreateDeviceEx(ctypes.byref(self.parameters), self.callback))
		self.assertTrue(self.device.value)

	def tearDown(self):
		if self.device.value:
			self.assertTrue(self.lib.DeviceDrop(ctypes.byref(self.device)))
		self.assertIsNone(self.device.value)

	def test_records_have_the_sizes_the_library_reports(self):
		self.assertEqual(ctypes.sizeof(CreationParameters), self.lib.sizeofSQelvantaCreationParameters())
		self.assertEqual(ctypes.sizeof(Event), 32 if ctypes.sizeof(ctypes.c_void_p) == 8 else 28)
		self.assertEqual(self.lib.sizeofstringc(), 24 if ctypes.sizeof(ctypes.c_void_p) == 8 else 16)
		memory = ctypes.create_string_buffer(self.lib.sizeofstringc())
		self.assertEqual(self.lib.getstringc(memory, b"text"), ctypes.addressof(memory))

	def test_events_and_log_lines_reach_the_callback(self):
		self.assertTrue(self.parameters.eventReceiver)
		self.assertTrue(any(kind == "log" and text.startswith("Qelvanta Engine version")
			for kind, text, _ in self.events))
		event = Event(type=EVENT_USER)
		event.u.user.data1, event.u.user.data2 = 5, -6
		self.assertTrue(self.lib.DevicePostEventFromUser(self.device, ctypes.byref(event)))
		self.assertIn(("user", 5, -6), self.events)
		self.lib.LoggerLog(self.lib.DeviceGetLogger(self.device), b"from python", 2)
		self.assertEqual(self.events[-1], ("log", "from python", 2))

	def test_device_calls(self):
		self.assertEqual(self.lib.DeviceGetVersion(self.device), b"1.8.6")
		self.assertEqual([self.lib.IsDriverSupported(t) for t in (3, 4)], [True, False])
		marker = ctypes.c_int(0)
		self.lib.DeviceSetUserData(self.device, ctypes.addressof(marker))
		self.assertEqual(self.lib.DeviceGetUserData(self.device), ctypes.addressof(marker))


class Prototypes(unittest.TestCase):
	def test_handwritten_prototypes_agree_with_the_generated_list(self):
		lib = load(LIBRARY)
		pointers = (ctypes.c_void_p, ctypes.POINTER(CreationParameters), ctypes.POINTER(Event),
			ctypes.POINTER(ctypes.c_void_p))
		for name, (result, arguments) in lib.handwritten.items():
			with self.subTest(name):
				self.assertIn(name, lib.generated)
				gen_result, gen_arguments = lib.generated[name]
				same = lambda a, b: a == b or (a in pointers and b in pointers)
				self.assertTrue(same(result, gen_result), (result, gen_result))
				self.assertEqual(len(arguments), len(gen_arguments))
				for a, b in zip(arguments, gen_arguments):
					self.assertTrue(same(a, b), (a, b))


# A quad facing the camera from both sides, in the engine's text mesh format.
QUAD = "v -1 -1 0\nv 1 -1 0\nv 1 1 0\nv -1 1 0\nf 1 2 3 4\nf 4 3 2 1\n"
MATERIAL_FLAG_WIREFRAME, MATERIAL_FLAG_LIGHTING, MATERIAL_FLAG_BACK_FACE_CULLING = 1, 8, 64
TRANSFORM_WORLD, COLOR_A8R8G8B8, RENDER_TARGET_FRAME_BUFFER = 1, 3, 0


def near16(a, b):
	"""Equal to within the 5-bit channels of a 16-bit frame buffer."""
	return all(abs(((a >> s) & 0xFF) - ((b >> s) & 0xFF)) <= 7 for s in (0, 8, 16))


class SoftwareDrawing(unittest.TestCase):
	"""Loads a mesh from a file through a path record, changes materials, draws with the software drivers on a headless
	console device, reads the frame back and writes it with a path record."""

	@classmethod
	def setUpClass(cls):
		cls.lib = load(LIBRARY)
		cls.folder = tempfile.mkdtemp()
		cls.mesh_file = os.path.join(cls.folder, "quad.obj")
		with open(cls.mesh_file, "w") as f:
			f.write(QUAD)
		# Path records live as long as the process: nothing destroys what getpath builds.
		cls.paths = []

	@classmethod
	def tearDownClass(cls):
		shutil.rmtree(cls.folder)

	def path(self, text):
		memory = ctypes.create_string_buffer(self.lib.sizeofpath())
		self.paths.append(memory)
		return self.lib.getpath(memory, text.encode())

	def draw(self, driver_type):
		lib = self.lib
		p = default_parameters()
		p.driverType, p.windowWidth, p.windowHeight, p.logLevel = driver_type, 64, 48, 2
		device = ctypes.c_void_p(lib.CreateDeviceEx(ctypes.byref(p), CALLBACK()))
		self.assertTrue(device.value)
		try:
			driver, scene = lib.DeviceGetVideoDriver(device), lib.DeviceGetSceneManager(device)
			self.assertEqual(lib.DriverGetDriverType(driver), driver_type)
			mesh = lib.SceneManagerGetMeshFromPath(scene, self.path(self.mesh_file))
			self.assertTrue(mesh)
			zero, one = Vector3df(0, 0, 0), Vector3df(1, 1, 1)
			node = lib.SceneManagerAddMeshSceneNode(scene, lib.AnimatedMeshGetMesh(mesh, 0, 255, -1, -1),
				None, -1, ctypes.byref(zero), ctypes.byref(zero), ctypes.byref(one), False)
			self.assertTrue(node)
			eye = Vector3df(0, 0, -3)
			self.assertTrue(lib.SceneManagerAddCameraSceneNode(scene, None, ctypes.byref(eye), ctypes.byref(zero), -1, True))
			material = lib.DriverGetMaterial2D(driver)
			lib.MaterialSetFlag(material, MATERIAL_FLAG_LIGHTING, False)
			lib.MaterialSetFlag(material, MATERIAL_FLAG_BACK_FACE_CULLING, False)
			self.assertFalse(lib.MaterialGetFlag(material, MATERIAL_FLAG_LIGHTING))
			green = 0xFF00FF00
			triangle = (Vertex * 3)(
				Vertex(Vector3df(-1.5, -1.3, -1), Vector3df(0, 0, -1), green, Vector2df(0, 0)),
				Vertex(Vector3df(-0.5, -1.3, -1), Vector3df(0, 0, -1), green, Vector2df(0, 0)),
				Vertex(Vector3df(-1.5, -0.3, -1), Vector3df(0, 0, -1), green, Vector2df(0, 0)))
			indices = (ctypes.c_uint16 * 3)(0, 1, 2)
			identity = Matrix4()
			for i in (0, 5, 10, 15):
				identity.M[i] = 1.0
			background = 0xFF2040A0
			self.assertTrue(lib.DriverBeginScene(driver, True, True, background, None, None))
			lib.SceneManagerDrawAll(scene)
			lib.DriverSetTransform(driver, TRANSFORM_WORLD, ctypes.byref(identity))
			lib.DriverSetMaterial(driver, material)
			lib.DriverDrawIndexedTriangleList(driver, triangle, 3, indices, 1)
			self.assertTrue(lib.DriverEndScene(driver))
			shot = ctypes.c_void_p(lib.DriverCreateScreenShot(driver, COLOR_A8R8G8B8, RENDER_TARGET_FRAME_BUFFER))
			self.assertTrue(shot.value)
			size = Dimension2du.from_address(lib.ImageGetDimension(shot))
			self.assertEqual((size.Width, size.Height), (64, 48))
			clear, quad, corner = (lib.ImageGetPixel(shot, x, y) & 0xFFFFFF for x, y in ((1, 1), (32, 18), (14, 39)))
			self.assertTrue(near16(clear, background), hex(clear))
			self.assertFalse(near16(quad, clear), hex(quad))
			self.assertTrue(near16(corner, green), hex(corner))
			written = self.path(os.path.join(self.folder, f"shot-{driver_type}.bmp"))
			self.assertTrue(lib.DriverWriteImageToPath(driver, shot, written, 0))
			back = ctypes.c_void_p(lib.DriverCreateImageFromPath(driver, written))
			self.assertTrue(back.value)
			self.assertTrue(near16(lib.ImageGetPixel(back, 14, 39), corner))
			self.assertTrue(near16(lib.ImageGetPixel(back, 32, 18), quad))
			self.assertTrue(lib.ImageDrop(ctypes.byref(back)))
			self.assertTrue(lib.ImageDrop(ctypes.byref(shot)))
			# The quad's own material in wireframe (a mesh scene node's handle is its scene
			# node's): inside it, off its edges and its diagonal, the background shows.
			lib.MaterialSetFlag(lib.SceneNodeGetMaterial(node, 0), MATERIAL_FLAG_WIREFRAME, True)
			self.assertTrue(lib.DriverBeginScene(driver, True, True, background, None, None))
			lib.SceneManagerDrawAll(scene)
			self.assertTrue(lib.DriverEndScene(driver))
			shot = ctypes.c_void_p(lib.DriverCreateScreenShot(driver, COLOR_A8R8G8B8, RENDER_TARGET_FRAME_BUFFER))
			self.assertTrue(near16(lib.ImageGetPixel(shot, 32, 18), background))
			self.assertTrue(lib.ImageDrop(ctypes.byref(shot)))
		finally:
			self.assertTrue(lib.DeviceDrop(ctypes.byref(device)))

	def test_software_driver(self):
		self.draw(1)

	def test_tavrine_driver(self):
		self.draw(2)


if __name__ == "__main__":
	LIBRARY, SIGNATURES = sys.argv[1], sys.argv[2]
	unittest.main(argv=[sys.argv[0], "-v"])
