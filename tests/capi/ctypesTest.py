#!/usr/bin/env python3
"""A Python host of the C interface through ctypes: argument and result types declared, the
callback kept alive for as long as the library may call it. Usage: ctypesTest.py <library>"""

import ctypes
import sys
import unittest

LIBRARY = None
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


def load(path):
	lib = ctypes.CDLL(path)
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


if __name__ == "__main__":
	LIBRARY = sys.argv[1]
	unittest.main(argv=[sys.argv[0], "-v"])
