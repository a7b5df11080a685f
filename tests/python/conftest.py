"""Fixtures of the Python package's tests: a private temporary folder and a headless device."""

import os
import shutil
import tempfile

import pytest

import qelvanta

DATA = os.environ.get("QEL_TEST_DATA", os.path.join(os.path.dirname(__file__), "..", "data"))


@pytest.fixture
def folder():
	path = tempfile.mkdtemp(prefix="qel-python-")
	try:
		yield path
	finally:
		shutil.rmtree(path, ignore_errors=True)


def console_device(driver, size=(64, 48), callback=None):
	"""A device without a window: the console device with the given driver."""
	p = qelvanta.CreationParameters.defaults(deviceType=qelvanta.DeviceType.CONSOLE, driverType=driver,
		window_size=size, logLevel=qelvanta.LogLevel.WARNING)
	device = qelvanta.create_device_ex(p, callback)
	assert device is not None, f"no console device with the {driver.name} driver"
	return device
