"""The package on the engine itself: meshes, headless frames and their pixels, picking, scene
files, events and log lines through a Python callback, and releasing objects."""

import gc
import os
import subprocess
import sys

import pytest

import qelvanta as q
from conftest import DATA, console_device

BACKGROUND = 0xFF283040


def near(color, other, slack=8):
	"""Same colour up to the rounding of a 16-bit frame buffer."""
	return all(abs(((color >> s) & 0xFF) - ((other >> s) & 0xFF)) <= slack for s in (0, 8, 16))


def test_a_loaded_mesh_gives_its_buffers_vertices_and_indices():
	with console_device(q.DriverType.NULL) as device:
		scene = device.get_scene_manager()
		animated = scene.get_mesh_from_path(os.path.join(DATA, "obj", "cube.obj"))
		assert isinstance(animated, q.AnimatedMesh) and isinstance(animated, q.Mesh)
		mesh = animated.get_mesh(0, 255, -1, -1)
		buffers = list(mesh)
		assert len(mesh) == len(buffers) == 1
		vertices, indices = buffers[0].vertices(), buffers[0].indices()
		assert len(vertices) == buffers[0].get_vertex_count() == 24
		assert len(indices) == buffers[0].get_index_count() == 36 and max(indices) == 23
		box = mesh.get_bounding_box()
		xs = [v.Pos.X for v in vertices]
		assert (box.MinEdge.X, box.MaxEdge.X) == (min(xs), max(xs)) and box.MinEdge.X < box.MaxEdge.X
		# A missing file is None, not an exception, and the path crossed as given.
		assert scene.get_mesh_from_path(os.path.join(DATA, "obj", "absent.obj")) is None


@pytest.mark.parametrize("driver", [q.DriverType.SOFTWARE, q.DriverType.TAVRINE])
def test_a_headless_frame_shows_the_lit_cube_on_the_background(driver):
	with console_device(driver, (80, 60)) as device:
		driver_ = device.get_video_driver()
		scene = device.get_scene_manager()
		cube = scene.add_cube_scene_node(10.0, None, -1, (0, 0, 0), (20, 35, 0), (1, 1, 1))
		cube.set_material_flag(q.MaterialFlag.LIGHTING, False)
		scene.add_camera_scene_node(None, (0, 0, -40), (0, 0, 0), -1, True)
		assert driver_.begin_scene(True, True, BACKGROUND, None, None)
		scene.draw_all()
		assert driver_.end_scene()
		with driver_.create_screen_shot(q.ColorFormat.UNKNOWN, q.RenderTargetKind.FRAME_BUFFER) as shot:
			width, height = shot.size
			assert (width, height) == (80, 60)
			pixels = shot.pixels()
			assert len(pixels) == shot.get_pitch() * height == shot.get_image_data_size_in_bytes()
			assert near(shot.get_pixel(0, 0), BACKGROUND)
			assert not near(shot.get_pixel(40, 30), BACKGROUND)
			# The bytes are the pixels get_pixel reads: compare a corner and the centre.
			bpp = shot.get_bytes_per_pixel()
			if shot.get_color_format() == q.ColorFormat.A8R8G8B8:
				for x, y in ((0, 0), (40, 30)):
					at = y * shot.get_pitch() + x * bpp
					assert int.from_bytes(pixels[at:at + 4], "little") == shot.get_pixel(x, y)
			assert shot.tobytes() == bytes(pixels)
			try:
				import numpy
			except ImportError:
				return
			array = shot.to_numpy()
			assert array.shape == (height, width, bpp) and array.dtype == numpy.uint8
			assert bytes(array[30, 40]) == bytes(pixels[30 * shot.get_pitch() + 40 * bpp:][:bpp])


def test_a_ray_through_the_cube_picks_its_triangles():
	with console_device(q.DriverType.NULL) as device:
		scene = device.get_scene_manager()
		cube = scene.add_cube_scene_node(10.0, None, 7, (0, 0, 0), (0, 0, 0), (1, 1, 1))
		selector = scene.create_triangle_selector_from_bounding_box(cube)
		assert selector is not None
		cube.set_triangle_selector(selector)
		hit = selector.triangles(line=q.Line3df((0, 0, -50), (0, 0, 50)))
		assert hit and all(isinstance(t, q.Triangle3df) for t in hit)
		# Every triangle the line passes lies on the cube's box (its half edge is 5).
		for t in hit:
			for point in (t.pointA, t.pointB, t.pointC):
				assert max(abs(point.X), abs(point.Y), abs(point.Z)) == pytest.approx(5.0)
		assert len(selector.triangles()) == selector.get_triangle_count() == 12
		owner = selector.get_scene_node_for_triangle(0)
		assert type(owner) is q.SceneNode and owner == cube and owner.as_(q.MeshSceneNode).get_mesh() == cube.get_mesh()
		assert selector.drop() is False  # the node still holds it


def test_arrays_given_as_pointer_and_count_become_lists():
	with console_device(q.DriverType.NULL) as device:
		scene = device.get_scene_manager()
		cubes = [scene.add_cube_scene_node(1.0, None, i, (i, 0, 0), (0, 0, 0), (1, 1, 1)) for i in range(70)]
		scene.add_sphere_scene_node(1.0, 8, None, -1, (0, 0, 0), (0, 0, 0), (1, 1, 1))
		found = scene.scene_nodes_of_type(q.SceneNodeType.CUBE)
		assert found == cubes  # more than the first array holds, in search order
		assert scene.scene_nodes_of_type(q.SceneNodeType.CUBE, cubes[0]) == [cubes[0]]  # start itself counts
		system = scene.add_particle_system_scene_node(False, None, -1, (0, 0, 0), (0, 0, 0), (1, 1, 1))
		emitter = system.create_point_emitter((0, 0.5, 0), 100, 100, 0xFF102030, 0xFF102030, 1000, 1000, 0,
			(2, 3), (2, 3))
		with emitter:
			particles = emitter.emit(1000, 100)
			assert len(particles) == 1  # a point emitter gives one particle a call
			later = emitter.emit(1500, 100)  # the copies outlive the emitter's next call
			assert later and later[0].startTime == 1500
			assert all(p.startColor == 0xFF102030 and (p.size.Width, p.size.Height) == (2, 3) for p in particles)
			assert all(p.startTime == 1000 and p.endTime == 2000 for p in particles)


def test_a_saved_scene_holds_the_named_node(folder):
	target = os.path.join(folder, "saved.qel")
	with console_device(q.DriverType.NULL) as device:
		scene = device.get_scene_manager()
		node = scene.add_cube_scene_node(3.0, None, 42, (1, 2, 3), (0, 0, 0), (1, 1, 1))
		node.set_name("left cube")
		assert node.get_name() == "left cube"
		assert node.get_position() == (1.0, 2.0, 3.0)
		assert scene.save_scene_by_path(target, None, None)
	with open(target, "rb") as f:
		data = f.read()
	text = data.decode("utf-16" if data[:2] in (b"\xff\xfe", b"\xfe\xff") else "utf-8")
	assert "left cube" in text
	with console_device(q.DriverType.NULL) as device:
		scene = device.get_scene_manager()
		assert scene.load_scene_by_path(target, None, None)
		loaded = scene.get_scene_node_from_name("left cube", None)
		assert loaded is not None and loaded.get_id() == 42


def test_events_and_log_lines_reach_the_python_callback():
	seen = []

	def on_event(event):
		seen.append((q.EventType(event.type), event.log_text,
			(event.u.user.data1, event.u.user.data2) if event.type == q.EventType.USER else None))
		return event.type == q.EventType.USER and event.u.user.data1 == 1

	device = console_device(q.DriverType.NULL, callback=on_event)
	with device:
		assert device.get_event_receiver() is on_event
		user = q.Event()
		user.type = q.EventType.USER
		user.u.user.data1, user.u.user.data2 = 1, -2
		assert device.post_event_from_user(user) is True
		user.u.user.data1 = 3
		assert device.post_event_from_user(user) is False
		logger = device.get_logger()
		logger.log("a line from Python", q.LogLevel.ERROR)
		assert (q.EventType.USER, None, (1, -2)) in seen and (q.EventType.USER, None, (3, -2)) in seen
		assert (q.EventType.LOG, "a line from Python", None) in seen
		# The package keeps a callback alive while the library holds it; an exception in it is
		# reported and the event is not absorbed.
		device.set_event_receiver(lambda e: e.u.user.data1 == 3)
		gc.collect()
		assert device.post_event_from_user(user) is True
		device.set_event_receiver(lambda e: 1 / 0)
		assert device.post_event_from_user(user) is False
		device.set_event_receiver(None)
		assert device.get_event_receiver() is None


def test_drop_and_with_release_the_host_reference():
	device = console_device(q.DriverType.NULL)
	randomizer = device.create_default_randomizer()
	with randomizer:
		assert 0 <= randomizer.rand() <= randomizer.rand_max()
	assert randomizer.address is None
	with pytest.raises(ValueError):
		randomizer.rand()
	assert randomizer.drop() is False
	assert device.drop() is True and device.address is None
	assert device.drop() is False


def test_arguments_the_engine_cannot_take_are_refused_before_the_call():
	with console_device(q.DriverType.NULL) as device:
		scene = device.get_scene_manager()
		with pytest.raises(TypeError, match="SceneNode"):
			scene.add_cube_scene_node(1.0, device, -1, (0, 0, 0), (0, 0, 0), (1, 1, 1))
		# A record the engine takes by reference may not be None; one it tests may.
		with pytest.raises(TypeError, match="scale may not be None"):
			scene.add_cube_scene_node(1.0, None, -1, (0, 0, 0), (0, 0, 0), None)
		with pytest.raises(TypeError, match="filename may not be None"):
			scene.get_mesh_from_path(None)
		driver = device.get_video_driver()
		assert driver.begin_scene(True, True, 0, None, None) and driver.end_scene()


def test_a_missing_library_names_every_place_tried(folder):
	env = {k: v for k, v in os.environ.items() if k not in ("QEL_LIBRARY", "LD_PRELOAD")}
	env["QEL_LIBRARY"] = os.path.join(folder, "nowhere.so")
	run = subprocess.run([sys.executable, "-c", "import qelvanta"], env=env, capture_output=True, text=True)
	assert run.returncode != 0
	assert "nowhere.so (no such file)" in run.stderr
	assert os.path.join("qelvanta", q._runtime.LIBRARY_NAME) in run.stderr and "QEL_LIBRARY" in run.stderr
