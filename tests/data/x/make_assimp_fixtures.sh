#!/bin/sh
# Writes X files with an independent converter (Debian package assimp-utils) from the OBJ test
# meshes. The converter's own report ("assimp info") of what it wrote, which the X reader's
# counts are tested against:
#   assimp_cube.x:      3 nodes, 1 mesh, 24 vertices, 12 faces (triangles), box (-1,-1,-1)-(1,1,1)
#   assimp_materials.x: 5 nodes, 3 meshes, 9 vertices, 3 faces, box (0,0,0)-(1,1,2)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
assimp export "$here/../obj/cube.obj" "$here/assimp_cube.x"
assimp export "$here/../obj/materials.obj" "$here/assimp_materials.x"
assimp info "$here/assimp_cube.x" | grep -E '^(Nodes|Meshes|Vertices|Faces|Minimum|Maximum)'
assimp info "$here/assimp_materials.x" | grep -E '^(Nodes|Meshes|Vertices|Faces|Minimum|Maximum)'
