"""The package as a user installs it: pip builds it from a copy of python/ with the library and
the generated module of this build inside, and it then loads without QEL_LIBRARY; its stubs
describe every family."""

import ast
import os
import shutil
import subprocess
import sys

import pytest

import qelvanta as q

SOURCE = os.environ.get("QEL_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "..", ".."))


@pytest.fixture(scope="module")
def installed():
	import tempfile
	folder = tempfile.mkdtemp(prefix="qel-pip-")
	try:
		shutil.copytree(os.path.join(SOURCE, "python"), os.path.join(folder, "src"),
			ignore=shutil.ignore_patterns("build", "*.egg-info", "__pycache__"))
		site = os.path.join(folder, "site")
		env = dict(os.environ, QEL_BUILD_DIR=os.environ["QEL_BUILD_DIR"], PIP_DISABLE_PIP_VERSION_CHECK="1",
			PIP_ROOT_USER_ACTION="ignore", PIP_NO_CACHE_DIR="1")
		env.pop("PYTHONPATH", None)
		subprocess.run([sys.executable, "-m", "pip", "install", "-q", "--no-index", "--no-build-isolation",
			"--target", site, os.path.join(folder, "src")], check=True, env=env, cwd=folder)
		yield site
	finally:
		shutil.rmtree(folder, ignore_errors=True)


def run_installed(site, code):
	env = {k: v for k, v in os.environ.items() if k not in ("QEL_LIBRARY", "PYTHONPATH")}
	env["PYTHONPATH"] = site
	return subprocess.run([sys.executable, "-c", code], env=env, capture_output=True, text=True, cwd=site)


def test_the_installed_package_carries_and_loads_its_library(installed):
	package = os.path.join(installed, "qelvanta")
	for name in ("__init__.py", "_capi.py", "_capi.pyi", "__init__.pyi", "py.typed", q._runtime.LIBRARY_NAME):
		assert os.path.isfile(os.path.join(package, name)), name
	run = run_installed(installed, "import qelvanta\n"
		"print('library', qelvanta.library_path())\n"
		"with qelvanta.create_device(qelvanta.DriverType.NULL, (32, 24)) as d:\n"
		"    print('version', d.get_version())\n")
	assert run.returncode == 0, run.stderr
	said = dict(line.split(" ", 1) for line in run.stdout.splitlines() if line.startswith(("library ", "version ")))
	library, version = said["library"], said["version"]
	assert library == os.path.join(package, q._runtime.LIBRARY_NAME) and version == q.__version__


def test_the_stubs_give_every_family_and_method_its_types(installed):
	with open(os.path.join(installed, "qelvanta", "_capi.pyi"), encoding="utf-8") as f:
		tree = ast.parse(f.read())
	classes = {node.name: node for node in tree.body if isinstance(node, ast.ClassDef)}
	families = {family for family, *_ in q.EXPORTS.values() if family}
	assert families <= set(classes)
	methods = {f.name: f for f in classes["SceneManager"].body if isinstance(f, ast.FunctionDef)}
	hint = methods["get_mesh_from_path"]
	assert ast.unparse(hint.returns) == "AnimatedMesh | None"
	assert "str" in ast.unparse(hint.args.args[1].annotation)
	assert [b.id if isinstance(b, ast.Name) else ast.unparse(b) for b in classes["CameraSceneNode"].bases] == ["SceneNode"]
	functions = {f.name for f in tree.body if isinstance(f, ast.FunctionDef)}
	assert {"create_device", "create_device_ex", "getpath"} <= functions
