"""Builds the package from a checkout after the engine's build: the generated module and the
shared library come from the build folder QEL_BUILD_DIR names, else build/release beside this
folder. pyproject.toml holds the metadata; this file only adds the build's files."""

import os
import shutil

from setuptools import Distribution, setup
from setuptools.command.build_py import build_py

HERE = os.path.dirname(os.path.abspath(__file__))
LIBRARIES = ("libqelvanta-c-64.so", "qelvanta-c-64.dll", "qelvanta-c-32.dll", "libqelvanta-c-64.dylib")
GENERATED = ("_capi.py", "_capi.pyi")


def build_folder():
	folder = os.environ.get("QEL_BUILD_DIR") or os.path.join(HERE, "..", "build", "release")
	folder = os.path.abspath(folder)
	libraries = [os.path.join(folder, "capi", name) for name in LIBRARIES]
	found = [p for p in libraries if os.path.exists(p)]
	missing = [p for p in [os.path.join(folder, "python", "qelvanta", g) for g in GENERATED] if not os.path.exists(p)]
	if not found:
		missing.append(" or ".join(libraries))
	if missing:
		raise SystemExit("qelvanta: build the engine first (cmake --build " + folder + "), or point QEL_BUILD_DIR "
			"at a build folder; missing:\n  " + "\n  ".join(missing))
	return folder, found[0]


class BuildWithEngine(build_py):
	"""Copies the generated module, its stubs and the shared library into the package."""

	def run(self):
		super().run()
		folder, library = build_folder()
		target = os.path.join(self.build_lib, "qelvanta")
		os.makedirs(target, exist_ok=True)
		for name in GENERATED:
			shutil.copyfile(os.path.join(folder, "python", "qelvanta", name), os.path.join(target, name))
		shutil.copyfile(library, os.path.join(target, os.path.basename(library)))


class BinaryDistribution(Distribution):
	"""The package carries a native library: its wheel is tied to the platform."""

	def has_ext_modules(self):
		return True


setup(cmdclass={"build_py": BuildWithEngine}, distclass=BinaryDistribution)
