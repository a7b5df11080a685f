"""Qelvanta, a real-time 3D engine, in Python.

    import qelvanta
    with qelvanta.create_device(qelvanta.DriverType.SOFTWARE, (640, 480)) as device:
        scene = device.get_scene_manager()
        ...

Every family of the C interface is a class whose methods are its exports with the handle bound
(DeviceGetSceneManager -> device.get_scene_manager()); enumerations are enum.IntEnum classes,
records ctypes structures that also accept tuples; paths and strings are Python str. The engine's
shared library is found inside this package, else where the environment variable QEL_LIBRARY
points.
"""

from ._capi import *  # noqa: F401,F403  the generated enumerations, records, families and functions
from ._capi import EXPORTS, RECORD_CHECKS, create_device as _create_device
from ._runtime import EngineString, Handle, LibraryNotFound, Record
from . import _runtime

__version__ = _runtime.SDK_VERSION


def create_device(driver_type, window_size, bits=32, fullscreen=False, stencil_buffer=False, vsync=False,
		callback=None):
	"""Creates a device with default parameters but these; window_size is (width, height).
	callback(event) -> bool receives every event the device routes to the host (log lines
	included; the event is valid during the call only); it stays alive while the library holds
	it, and an exception in it is printed. Returns None when the device cannot be
	made. 'with create_device(...) as device:' drops the device at the end of the block."""
	return _create_device(driver_type, window_size, bits, fullscreen, stencil_buffer, vsync, callback)


def library_path():
	"""The file the engine's library was loaded from."""
	return _runtime.LIBRARY._name
