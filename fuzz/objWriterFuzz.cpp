// Fuzz harness of the OBJ writer. The input gives up to four buffers whose vertices (any float,
// not-a-number and infinity included), colours and index order come from its bytes; the mesh is
// written into a memory file of a capacity from the input, with its material library in a
// private temporary folder, and what was written is read back by the OBJ reader.
#include "fuzzInput.h"
#include "device/qelServices.h"
#include "io/IFileSystem.h"
#include "io/IWriteFile.h"
#include "scene/CMeshBuffer.h"
#include "scene/IAnimatedMesh.h"
#include "scene/ISceneManager.h"
#include "scene/SMesh.h"
#include "scene/formats/COBJMeshFileLoader.h"
#include "scene/formats/COBJMeshWriter.h"
#include "support/tempFolder.h"
#include "video/IVideoDriver.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

using namespace qel;

namespace
{

struct SWorld
{
	SWorld()
	{
		FileSystem = io::createFileSystem();
		Driver = video::createNullDriver(FileSystem, core::dimension2du(8, 8));
		SceneManager = scene::createSceneManager(Driver, FileSystem, 0, 0);
		Writer = new scene::COBJMeshWriter(SceneManager, FileSystem);
		Loader = new scene::COBJMeshFileLoader(SceneManager, FileSystem);
	}

	test::TempFolder Folder{"qelfuzzobjw"};
	io::IFileSystem* FileSystem;
	video::IVideoDriver* Driver;
	scene::ISceneManager* SceneManager;
	scene::COBJMeshWriter* Writer;
	scene::COBJMeshFileLoader* Loader;
};

// Reads the input front to back; past its end every value is zero.
struct SCursor
{
	const uint8_t* Data;
	size_t Size;
	size_t At = 0;

	u8 byte() { return At < Size ? Data[At++] : 0; }
	f32 real()
	{
		u32 bits = 0;
		for (int i = 0; i < 4; ++i)
			bits = bits << 8 | byte();
		f32 f;
		std::memcpy(&f, &bits, 4);
		return f;
	}
};

} // end anonymous namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	static SWorld world;
	SCursor in{data, size};
	scene::SMesh* mesh = new scene::SMesh();
	const u32 buffers = in.byte() % 4 + 1;
	for (u32 b = 0; b < buffers; ++b)
	{
		scene::SMeshBuffer* buffer = new scene::SMeshBuffer();
		buffer->Material.Diffuse = video::SColor(in.byte(), in.byte(), in.byte(), in.byte());
		const u32 vertices = in.byte() % 64 + 1;
		for (u32 v = 0; v < vertices; ++v)
		{
			video::S3DVertex vertex;
			vertex.Pos.set(in.real(), in.real(), in.real());
			vertex.Normal.set(in.real(), in.real(), in.real());
			vertex.TCoords.set(in.real(), in.real());
			vertex.Color = video::SColor(in.byte(), in.byte(), in.byte(), in.byte());
			buffer->Vertices.pushBack(vertex);
		}
		const u32 triangles = in.byte() % 64;
		for (u32 i = 0; i < triangles * 3; ++i)
			buffer->Indices.pushBack(static_cast<u16>(in.byte() % vertices));
		mesh->addMeshBuffer(buffer);
		buffer->drop();
	}

	const size_t capacity = (static_cast<size_t>(in.byte()) << 8 | in.byte()) * 16 + 1;
	std::vector<c8> out(capacity);
	// The writer names its library after the mesh, in the current folder: the private one.
	const io::path previous = world.FileSystem->getCurrentDirectory();
	world.FileSystem->changeCurrentDirectory(world.Folder.Path.c_str());
	io::IWriteFile* file = world.FileSystem->openMemoryWriteFile(out.data(), static_cast<long>(out.size()), "out.obj");
	const bool written = world.Writer->writeMesh(file, mesh, 0);
	const long length = file->getPos();
	file->drop();
	if (written && length > 0)
	{
		io::IReadFile* back = fuzz::openInput(reinterpret_cast<const uint8_t*>(out.data()), static_cast<size_t>(length), "out.obj");
		if (scene::IAnimatedMesh* read = world.Loader->createMesh(back))
			read->drop();
		back->drop();
	}
	world.FileSystem->changeCurrentDirectory(previous);
	mesh->drop();
	world.Driver->removeAllTextures();
	return 0;
}
