"""examples/builtInScene.py draws the viewer's built-in scene: run headless, its frame matches
the C viewer's frame of the same scene pixel for pixel, with the orange cube left and the green
sphere right on the background."""

import os
import subprocess
import sys

import pytest

import qelvanta as q
from conftest import console_device

SOURCE = os.environ.get("QEL_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "..", ".."))
EXAMPLE = os.path.join(SOURCE, "examples", "builtInScene.py")
OPTIONS = ["--device", "console", "--size", "96x64", "--frames", "2"]


def pixels_of(path):
	with console_device(q.DriverType.NULL) as device:
		image = device.get_video_driver().create_image_from_path(path)
		assert image is not None, path
		with image:
			width, height = image.size
			return width, height, [[image.get_pixel(x, y) for x in range(width)] for y in range(height)]


def kind(color):
	r, g, b = (color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF
	if r > g + 40 and r > b + 40:
		return "orange"
	if g > r + 40 and g > b + 10:
		return "green"
	return None


@pytest.mark.parametrize("driver", ["software", "tavrine"])
def test_the_example_draws_the_built_in_scene(driver, folder):
	shot = os.path.join(folder, "python.png")
	run = subprocess.run([sys.executable, EXAMPLE, "--driver", driver, *OPTIONS, "--screenshot", shot],
		capture_output=True, text=True)
	assert run.returncode == 0, run.stderr
	width, height, rows = pixels_of(shot)
	assert (width, height) == (96, 64)
	left = {kind(c) for row in rows for c in row[: width // 2]}
	right = {kind(c) for row in rows for c in row[width // 2:]}
	assert "orange" in left and "green" not in left
	assert "green" in right and "orange" not in right
	viewer = os.environ.get("QEL_VIEW")
	if viewer:
		c_shot = os.path.join(folder, "c.png")
		subprocess.run([viewer, "--driver", driver, *OPTIONS, "--screenshot", c_shot], check=True, capture_output=True)
		assert pixels_of(c_shot)[2] == rows


def test_a_driver_the_build_lacks_is_reported():
	run = subprocess.run([sys.executable, EXAMPLE, "--driver", "opengl", "--device", "console", "--frames", "1"],
		capture_output=True, text=True)
	assert run.returncode == 2 and "not available" in run.stderr
