#!/usr/bin/env python3
"""Installs the build into a private temporary prefix, builds the tiny outside project against it
with CMake (find_package) and a C host with pkg-config, and runs the programs."""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile


def run(command, **kwargs):
	print("+", " ".join(command), flush=True)
	return subprocess.run(command, check=True, **kwargs)


def main():
	parser = argparse.ArgumentParser()
	for option in ("--cmake", "--build", "--project", "--generator", "--c-compiler", "--cxx-compiler", "--config"):
		parser.add_argument(option, required=True)
	parser.add_argument("--flags", default="")
	args = parser.parse_args()
	folder = tempfile.mkdtemp(prefix="qel-install-")
	try:
		prefix = os.path.join(folder, "prefix")
		run([args.cmake, "--install", args.build, "--prefix", prefix, "--config", args.config],
			stdout=subprocess.DEVNULL)
		for expected in ("include/qelvanta-c.h", "include/qelvanta/qelvanta.h"):
			if not os.path.isfile(os.path.join(prefix, expected)):
				sys.exit(f"the installed tree lacks {expected}")
		outside = os.path.join(folder, "outside")
		run([args.cmake, "-S", args.project, "-B", outside, "-G", args.generator, f"-DCMAKE_PREFIX_PATH={prefix}",
			f"-DCMAKE_C_COMPILER={args.c_compiler}", f"-DCMAKE_CXX_COMPILER={args.cxx_compiler}",
			f"-DCMAKE_BUILD_TYPE={args.config}", f"-DCMAKE_C_FLAGS={args.flags}", f"-DCMAKE_CXX_FLAGS={args.flags}",
			f"-DCMAKE_EXE_LINKER_FLAGS={args.flags}"], stdout=subprocess.DEVNULL)
		run([args.cmake, "--build", outside], stdout=subprocess.DEVNULL)
		outputs = {}
		for program in ("c_host", "cpp_host"):
			outputs[program] = run([os.path.join(outside, program)], capture_output=True, text=True).stdout
		# The same C host through the pkg-config file, which finds the tree from its own place.
		libdir = next(os.path.dirname(os.path.join(root, f)) for root, _, files in os.walk(prefix)
			for f in files if f == "qelvanta-c.pc")
		flags = run(["pkg-config", "--cflags", "--libs", "qelvanta-c"], capture_output=True, text=True,
			env=dict(os.environ, PKG_CONFIG_PATH=libdir)).stdout.split()
		library_dir = next(f[2:] for f in flags if f.startswith("-L"))
		program = os.path.join(folder, "pc_host")
		run([args.c_compiler, "-std=c99", *args.flags.split(), os.path.join(args.project, "host.c"), "-o", program, *flags,
			f"-Wl,-rpath,{library_dir}"])
		outputs["pc_host"] = run([program], capture_output=True, text=True).stdout
		for name, text in outputs.items():
			if "version 1.8.6" not in text:
				sys.exit(f"{name} printed {text!r}")
		print("outside project: C host, C++ host and pkg-config host ran")
	finally:
		shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
	main()
