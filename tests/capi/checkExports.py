#!/usr/bin/env python3
"""Checks the names the shared library exports: exactly the generated list, every one spelled as
in the catalogue. Reports how many catalogue names no table provides yet (not a failure).
The catalogue itself is the fixed interface: 84 families and 13 functions, 1369 names, whose
sorted list has a fixed digest, so a renamed or respelled name fails as well as a lost one."""

import argparse
import hashlib
import subprocess
import sys


FAMILIES, FUNCTIONS, NAMES = 84, 13, 1369
NAMES_SHA256 = "36e4c369f4bbffb1ec80a57a69bd5bc4c3238913b71fd4ceb4d9604dc9d66cc0"


def read_catalogue(path):
	names, families, functions = set(), set(), 0
	with open(path, encoding="utf-8") as f:
		for line in f:
			parts = line.split()
			if line.startswith("#") or len(parts) < 2:
				continue
			if parts[0] == "-":
				names.add(parts[1])
				functions += 1
			else:
				names.add(parts[2] if len(parts) == 3 else parts[0] + parts[1])
				families.add(parts[0])
	if (len(families), functions, len(names)) != (FAMILIES, FUNCTIONS, NAMES):
		sys.exit(f"{path}: {len(families)} families, {functions} functions and {len(names)} names; "
			f"the interface has {FAMILIES}, {FUNCTIONS} and {NAMES}")
	digest = hashlib.sha256("\n".join(sorted(names)).encode()).hexdigest()
	if digest != NAMES_SHA256:
		sys.exit(f"{path}: the names differ from the interface's (digest {digest})")
	return names


def exported(nm, library):
	out = subprocess.run([nm, "-D", "--defined-only", library], check=True, capture_output=True,
		text=True).stdout
	names = set()
	for line in out.splitlines():
		parts = line.split()
		if parts:
			names.add(parts[-1].split("@")[0])
	return names


def main():
	parser = argparse.ArgumentParser()
	parser.add_argument("--nm", default="nm")
	parser.add_argument("library")
	parser.add_argument("exports")
	parser.add_argument("catalogue")
	args = parser.parse_args()
	catalogue = read_catalogue(args.catalogue)
	with open(args.exports, encoding="utf-8") as f:
		generated = {line.strip() for line in f if line.strip()}
	actual = exported(args.nm, args.library)
	problems = []
	for name in sorted(actual - generated):
		problems.append(f"exported but not in the generated list: {name}")
	for name in sorted(generated - actual):
		problems.append(f"generated but not exported: {name}")
	for name in sorted(actual - catalogue):
		problems.append(f"exported but not in the catalogue: {name}")
	for p in problems:
		print(p)
	missing = len(catalogue - actual)
	print(f"{len(actual)} names exported, {missing} of the catalogue's {len(catalogue)} still missing")
	return 1 if problems else 0


if __name__ == "__main__":
	sys.exit(main())
