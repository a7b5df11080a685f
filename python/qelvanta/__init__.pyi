from typing import Callable

from ._capi import *
from ._capi import Device, DriverType, Event
from ._runtime import EngineString as EngineString, Handle as Handle, LibraryNotFound as LibraryNotFound, Record as Record

__version__: str


def create_device(driver_type: DriverType | int, window_size: tuple[int, int] | Dimension2du, bits: int = 32,
		fullscreen: bool = False, stencil_buffer: bool = False, vsync: bool = False,
		callback: Callable[[Event], bool] | None = None) -> Device | None: ...


def library_path() -> str: ...
