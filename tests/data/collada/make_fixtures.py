#!/usr/bin/python3
"""Writes the Collada reader's fixtures from the format's public description, then has two
independent readers (assimp's command line and pycollada) check their counts:
  triangle.dae   one textured triangle, <triangles>, Y up, texture through surface and sampler
  hierarchy.dae  Z up; a quad as <polylist> and a pentagon as <polygons>, shared index layout
                 with separate offsets, two nodes with translate/rotate/scale instancing it
  limb.dae       two joints, a skin with bind shape, inverse bind matrices and weights, and an
                 animation of the second joint (rotate.ANGLE) and the first (matrix)
  exported.dae   assimp export of an OBJ quad with a texture (a file as a common producer writes it)
Run with /usr/bin/python3 (Debian packages); needs assimp-utils, python3-collada and python3-pil."""
import os, subprocess, tempfile

here = os.path.dirname(os.path.abspath(__file__))
def put(name, text):
    open(os.path.join(here, name), "w").write(text)

from PIL import Image
Image.new("RGB", (2, 2), (200, 40, 40)).save(os.path.join(here, "red.png"))

HEAD = '<?xml version="1.0" encoding="utf-8"?>\n<COLLADA xmlns="http://www.collada.org/2005/11/COLLADASchema" version="1.4.1">\n'

def source(sid, values, stride, params):
    n = len(values) // stride
    p = "".join('<param name="%s" type="float"/>' % x for x in params)
    return ('<source id="%s"><float_array id="%s-a" count="%d">%s</float_array><technique_common>'
            '<accessor source="#%s-a" count="%d" stride="%d">%s</accessor></technique_common></source>\n'
            % (sid, sid, len(values), " ".join(repr(float(v)) for v in values), sid, n, stride, p))

put("triangle.dae", HEAD + '''<asset><up_axis>Y_UP</up_axis></asset>
<library_images><image id="img"><init_from>red.png</init_from></image></library_images>
<library_effects><effect id="fx"><profile_COMMON>
<newparam sid="surf"><surface type="2D"><init_from>img</init_from></surface></newparam>
<newparam sid="samp"><sampler2D><source>surf</source></sampler2D></newparam>
<technique sid="common"><phong><diffuse><texture texture="samp" texcoord="uv"/></diffuse>
<specular><color>0.5 0.5 0.5 1</color></specular><shininess><float>20</float></shininess></phong></technique>
</profile_COMMON></effect></library_effects>
<library_materials><material id="mat"><instance_effect url="#fx"/></material></library_materials>
<library_geometries><geometry id="tri"><mesh>
''' + source("tri-p", [0, 0, 0, 1, 0, 0, 0, 1, 0], 3, "XYZ") + source("tri-n", [0, 0, 1], 3, "XYZ")
    + source("tri-t", [0, 0, 1, 0, 0, 1], 2, "ST") + '''<vertices id="tri-v"><input semantic="POSITION" source="#tri-p"/></vertices>
<triangles material="sym" count="1"><input semantic="VERTEX" source="#tri-v" offset="0"/>
<input semantic="NORMAL" source="#tri-n" offset="1"/><input semantic="TEXCOORD" source="#tri-t" offset="2" set="0"/>
<p>0 0 0 1 0 1 2 0 2</p></triangles></mesh></geometry></library_geometries>
<library_visual_scenes><visual_scene id="vs"><node id="n" name="n"><instance_geometry url="#tri">
<bind_material><technique_common><instance_material symbol="sym" target="#mat"/></technique_common></bind_material>
</instance_geometry></node></visual_scene></library_visual_scenes>
<scene><instance_visual_scene url="#vs"/></scene></COLLADA>
''')

put("hierarchy.dae", HEAD + '''<asset><up_axis>Z_UP</up_axis></asset>
<library_effects><effect id="fx"><profile_COMMON><technique sid="c"><lambert>
<diffuse><color>0 0.5 1 1</color></diffuse></lambert></technique></profile_COMMON></effect></library_effects>
<library_materials><material id="blue"><instance_effect url="#fx"/></material></library_materials>
<library_geometries><geometry id="shapes"><mesh>
''' + source("s-p", [0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 3, 0, 0, 4, 0, 0, 4.5, 1, 0, 3.5, 2, 0, 2.5, 1, 0], 3, "XYZ")
    + source("s-n", [0, 0, 1], 3, "XYZ") + '''<vertices id="s-v"><input semantic="POSITION" source="#s-p"/></vertices>
<polylist material="blue" count="1"><input semantic="VERTEX" source="#s-v" offset="0"/>
<input semantic="NORMAL" source="#s-n" offset="1"/><vcount>4</vcount><p>0 0 1 0 2 0 3 0</p></polylist>
<polygons material="blue" count="1"><input semantic="VERTEX" source="#s-v" offset="0"/>
<input semantic="NORMAL" source="#s-n" offset="1"/><p>4 0 5 0 6 0 7 0 8 0</p></polygons>
</mesh></geometry></library_geometries>
<library_visual_scenes><visual_scene id="vs">
<node id="parent" name="parent"><translate>10 0 0</translate><rotate>0 0 1 90</rotate>
<instance_geometry url="#shapes"/>
<node id="child" name="child"><translate>0 0 5</translate><scale>2 2 2</scale><instance_geometry url="#shapes"/></node>
</node></visual_scene></library_visual_scenes>
<scene><instance_visual_scene url="#vs"/></scene></COLLADA>
''')

# A vertical limb of two segments along y: vertices 0,1 at y=0 held by the root, 2,3 at y=1
# shared half and half, 4,5 at y=2 held by the tip joint (which sits at y=1).
put("limb.dae", HEAD + '''<asset><up_axis>Y_UP</up_axis></asset>
<library_geometries><geometry id="limb"><mesh>
''' + source("l-p", [0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0, 0, 2, 0, 1, 2, 0], 3, "XYZ") + '''<vertices id="l-v"><input semantic="POSITION" source="#l-p"/></vertices>
<triangles count="4"><input semantic="VERTEX" source="#l-v" offset="0"/><p>0 1 3 0 3 2 2 3 5 2 5 4</p></triangles>
</mesh></geometry></library_geometries>
<library_controllers><controller id="skin"><skin source="#limb">
<bind_shape_matrix>1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1</bind_shape_matrix>
<source id="j"><Name_array id="j-a" count="2">root tip</Name_array><technique_common><accessor source="#j-a" count="2" stride="1"><param name="JOINT" type="name"/></accessor></technique_common></source>
''' + source("ibm", [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 0, -1, 0, 0, 1, 0, 0, 0, 0, 1], 16, ["TRANSFORM"])
    + source("w", [1, 0.5], 1, ["WEIGHT"]) + '''<joints><input semantic="JOINT" source="#j"/><input semantic="INV_BIND_MATRIX" source="#ibm"/></joints>
<vertex_weights count="6"><input semantic="JOINT" source="#j" offset="0"/><input semantic="WEIGHT" source="#w" offset="1"/>
<vcount>1 1 2 2 1 1</vcount><v>0 0 0 0 0 1 1 1 0 1 1 1 1 0 1 0</v></vertex_weights>
</skin></controller></library_controllers>
<library_animations>
<animation id="bend">''' + source("bend-in", [0, 1], 1, ["TIME"]) + source("bend-out", [0, 90], 1, ["ANGLE"]) + '''
<sampler id="bend-s"><input semantic="INPUT" source="#bend-in"/><input semantic="OUTPUT" source="#bend-out"/></sampler>
<channel source="#bend-s" target="tipnode/rz.ANGLE"/></animation>
<animation id="lift">''' + source("lift-in", [0, 2], 1, ["TIME"])
    + source("lift-out", [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 0, 3, 0, 0, 1, 0, 0, 0, 0, 1], 16, ["TRANSFORM"]) + '''
<sampler id="lift-s"><input semantic="INPUT" source="#lift-in"/><input semantic="OUTPUT" source="#lift-out"/></sampler>
<channel source="#lift-s" target="rootnode/m"/></animation>
</library_animations>
<library_visual_scenes><visual_scene id="vs">
<node id="rootnode" sid="root" name="root" type="JOINT"><matrix sid="m">1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1</matrix>
<node id="tipnode" sid="tip" name="tip" type="JOINT"><translate sid="t">0 1 0</translate><rotate sid="rz">0 0 1 0</rotate></node>
</node>
<node id="body" name="body"><instance_controller url="#skin"><skeleton>#rootnode</skeleton></instance_controller></node>
</visual_scene></library_visual_scenes>
<scene><instance_visual_scene url="#vs"/></scene></COLLADA>
''')

with tempfile.TemporaryDirectory() as tmp:
    open(os.path.join(tmp, "quad.obj"), "w").write(
        "mtllib quad.mtl\nv 0 0 0\nv 2 0 0\nv 2 2 0\nv 0 2 0\nvt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\nvn 0 0 1\n"
        "usemtl wall\nf 1/1/1 2/2/1 3/3/1 4/4/1\n")
    open(os.path.join(tmp, "quad.mtl"), "w").write("newmtl wall\nKd 1 1 1\nmap_Kd red.png\n")
    subprocess.run(["assimp", "export", os.path.join(tmp, "quad.obj"), os.path.join(here, "exported.dae")],
                   check=True, stdout=subprocess.DEVNULL)

# Independent readers' counts, printed for the tests' expectations.
import collada
for name in ["triangle.dae", "hierarchy.dae", "limb.dae", "exported.dae"]:
    path = os.path.join(here, name)
    info = subprocess.run(["assimp", "info", path], capture_output=True, text=True).stdout
    keep = [l.strip() for l in info.splitlines() if l.strip().split(":")[0] in
            ("Meshes", "Faces", "Vertices", "Materials", "Bones", "Animation Channels", "Nodes")]
    d = collada.Collada(path, ignore=[collada.DaeUnsupportedError, collada.DaeBrokenRefError])
    tris = sum(len(list(p.triangleset())) if hasattr(p, "triangleset") else len(p)
               for g in d.geometries for p in g.primitives)
    print(name, "| assimp:", ", ".join(keep), "| pycollada: geometries %d, triangles %d, controllers %d, animations %d"
          % (len(d.geometries), tris, len(d.controllers), len(d.animations)))
