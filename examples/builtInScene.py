#!/usr/bin/env python3
"""The viewer's built-in scene in Python: a checkered cube on the left and a checkered sphere on
the right, lit by one light and seen from the front, in a window or headless, the last frame
saved as an image on request.

    builtInScene.py [--driver null|software|tavrine|opengl] [--device best|console|x11]
                    [--size WxH] [--frames N] [--screenshot FILE.png]

Needs the package qelvanta (pip install ./python after the build, or PYTHONPATH and
QEL_LIBRARY pointing at a build). Exit status: 0 when it ran, 1 when the screenshot failed, 2 for
bad options or a driver or device this build or machine does not have."""

import argparse
import sys

import qelvanta as q

BACKGROUND = 0xFF283040  # clear colour of every frame


def checker(driver, name, a, b, size=64):
	"""A square texture of two-colour checks, drawn into the image's pixel memory."""
	with driver.create_image(q.ColorFormat.A8R8G8B8, (size, size)) as image:
		words = image.pixels().cast("I")  # A8R8G8B8: one 32-bit ARGB word a pixel, rows packed
		for y in range(size):
			for x in range(size):
				words[y * size + x] = a if ((x // 8) + (y // 8)) % 2 else b
		return driver.add_texture_from_image(name, image, None)


def build_scene(scene, driver):
	"""Adds the built-in scene to a scene manager; returns its camera."""
	orange = checker(driver, "#checker-orange", 0xFFF08C14, 0xFFFAE6C8)
	green = checker(driver, "#checker-green", 0xFF1EAA5A, 0xFFDCFAE6)
	cube = scene.add_cube_scene_node(10.0, None, -1, (-10, 0, 0), (20, 35, 0), (1, 1, 1))
	sphere = scene.add_sphere_scene_node(6.0, 24, None, -1, (10, 0, 0), (0, 0, 0), (1, 1, 1))
	if cube:
		cube.set_material_texture(0, orange)
	if sphere:
		sphere.set_material_texture(0, green)
	scene.set_ambient_light((0.35, 0.35, 0.35, 1.0))
	scene.add_light_scene_node(None, (-20, 30, -40), (1.0, 1.0, 1.0, 1.0), 200.0, -1)
	return scene.add_camera_scene_node(None, (0, 0, -40), (0, 0, 0), -1, True)


def parse(argv):
	parser = argparse.ArgumentParser(description="The viewer's built-in scene.")
	parser.add_argument("--driver", choices=["null", "software", "tavrine", "opengl"], default="tavrine")
	parser.add_argument("--device", choices=["best", "console", "x11"], default="best")
	parser.add_argument("--size", default="640x480", help="window size WxH")
	parser.add_argument("--frames", type=int, default=0, help="frames to draw (0: until the window closes)")
	parser.add_argument("--screenshot", help="write the last frame to this image file")
	args = parser.parse_args(argv)
	try:
		width, height = (int(v) for v in args.size.lower().split("x"))
	except ValueError:
		parser.error("--size takes WxH")
	args.size = (width, height)
	return args


def main(argv=None):
	args = parse(argv)
	quit_ = []

	def on_event(event):
		if event.type == q.EventType.KEY and event.u.key.pressedDown and event.u.key.key in (
				q.KeyCode.ESCAPE, q.KeyCode.KEY_Q):
			quit_.append(True)
		return False

	params = q.CreationParameters.defaults(deviceType=q.DeviceType[args.device.upper()],
		driverType=q.DriverType[args.driver.upper()], window_size=args.size)
	device = q.create_device_ex(params, on_event)
	if device is None:
		print(f"builtInScene: the {args.driver} driver on the {args.device} device is not available", file=sys.stderr)
		return 2
	with device:
		device.set_window_caption("qelvanta built-in scene")
		device.set_resizable(True)
		driver = device.get_video_driver()
		scene = device.get_scene_manager()
		camera = build_scene(scene, driver)
		shown = None
		frame = 0
		while (not args.frames or frame < args.frames) and device.run() and not quit_:
			size = tuple(driver.get_screen_size())
			if camera and size[1] and size != shown:
				camera.set_aspect_ratio(size[0] / size[1])
				shown = size
			driver.begin_scene(True, True, BACKGROUND, None, None)
			scene.draw_all()
			driver.end_scene()
			frame += 1
		if args.screenshot:
			shot = driver.create_screen_shot(q.ColorFormat.UNKNOWN, q.RenderTargetKind.FRAME_BUFFER)
			written = shot is not None and driver.write_image_to_path(shot, args.screenshot, 0)
			if shot is not None:
				shot.drop()
			if not written:
				print(f"builtInScene: could not write the screenshot {args.screenshot}", file=sys.stderr)
				return 1
			print(f"screenshot written to {args.screenshot}")
	return 0


if __name__ == "__main__":
	sys.exit(main())
