// Malformed mesh files through the scene manager: each fails with a line naming its format and
// fault, or loads with a warning.
#include "sceneTestSupport.h"
#include "io/ioTestHelpers.h"
#include "scene/IAnimatedMesh.h"
#include "scene/IMeshCache.h"
#include <cmath>
#include <fstream>
#include <iterator>

namespace qel
{
namespace test
{
namespace
{

std::string fixtureBytes(const std::string& rel)
{
	std::ifstream in(std::string(QEL_TEST_DATA) + "/" + rel, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class MeshMessagesTest : public SceneTest
{
protected:
	scene::IAnimatedMesh* load(const std::string& bytes, const char* name)
	{
		io::IReadFile* file = FileSystem->openMemoryReadFile(bytes.data(), (long)bytes.size(), name, false);
		scene::IAnimatedMesh* mesh = Smgr->getMesh(file);
		file->drop();
		return mesh;
	}
	CapturingLogger Log;
};

} // namespace

// Each malformed file: whether it loads (then with a warning), and the line that says what is
// wrong with it.
TEST_F(MeshMessagesTest, MalformedFilesNameTheirFormatAndFault)
{
	const std::string cube3ds = fixtureBytes("3ds/materials.3ds");
	const std::string native = fixtureBytes("nativeMesh/handmade.qelmesh");
	const std::string nan(reinterpret_cast<const char*>("\x00\x00\xC0\x7F"), 4); // a quiet NaN as f32
	std::string nan3ds = cube3ds;
	nan3ds.replace(nan3ds.find(std::string("\x10\x41", 2)) + 8, 4, nan); // first vertex X
	std::string nanMs3d = fixtureBytes("ms3d/plain.ms3d");
	nanMs3d.replace(17, 4, nan); // first vertex X, after the header, count and flags
	std::string nanNative = native;
	nanNative.replace(nanNative.find("0 0 0   0 1 0   ff0000ff"), 1, "1e999"); // beyond the float range

	const struct
	{
		const char* name;
		std::string bytes;
		bool loads;
		const char* line;
	} cases[] = {
		{"empty.3ds", "", false, "3DS file is empty"},
		{"empty.obj", "", false, "OBJ file is empty"},
		{"empty.stl", "", false, "STL file is empty"},
		{"empty.ply", "", false, "PLY file is empty"},
		{"empty.ms3d", "", false, "MS3D file is empty"},
		{"empty.xml", "", false, "Mesh XML file is empty"},
		{"short.3ds", "MM", false, "3DS file: too short for a chunk"},
		{"other.3ds", "x" + cube3ds.substr(1), false, "3DS file: does not begin with a main chunk"},
		{"half.3ds", cube3ds.substr(0, cube3ds.size() / 2), true, "3DS file: ends inside its chunks"},
		{"half.qelmesh", native.substr(0, native.size() / 2), true, "Mesh XML file: ends before the mesh element"},
		{"other.xml", "<?xml version=\"1.0\"?>\n<catalog><book id=\"1\"/></catalog>\n", false,
			"Mesh XML file: no mesh element"},
		{"nofaces.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\n", false, "OBJ file: no faces"},
		// Coordinates that are not finite read as 0 in every format, with one warning.
		{"nan.3ds", nan3ds, true, "3DS coordinates that are not numbers set to 0"},
		{"nan.ms3d", nanMs3d, true, "MS3D coordinates that are not numbers set to 0"},
		{"inf.obj", "v 1e999 0 0\nv 1 0 0\nv 0 1 0\nvt 0 1e999\nf 1/1 2/1 3/1\n", true,
			"OBJ coordinates that are not numbers set to 0"},
		{"inf.qelmesh", nanNative, true, "Mesh XML coordinates that are not numbers set to 0"},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		Log.lines.clear();
		scene::IAnimatedMesh* mesh = load(c.bytes, c.name);
		EXPECT_EQ(c.loads, mesh != 0);
		bool said = false;
		for (const std::string& line : Log.lines)
			said = said || (line.find(c.line) == 0 && line.find(c.name) != std::string::npos);
		EXPECT_TRUE(said) << (Log.lines.empty() ? "" : Log.lines[0]);
		if (mesh)
		{
			const core::aabbox3df box = mesh->getBoundingBox();
			EXPECT_TRUE(std::isfinite(box.MinEdge.X) && std::isfinite(box.MaxEdge.X));
			Smgr->getMeshCache()->removeMesh(mesh);
		}
	}
}

} // end namespace test
} // end namespace qel
