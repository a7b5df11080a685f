// A scene manager over the null driver for the STL and PLY reader and writer tests, with helpers
// that load bytes through a loader, read fixtures, write meshes into memory and pack binary data.
#ifndef QEL_TESTS_STL_PLY_TEST_SUPPORT_H_INCLUDED
#define QEL_TESTS_STL_PLY_TEST_SUPPORT_H_INCLUDED

#include "device/qelServices.h"
#include "io/IFileSystem.h"
#include "io/IReadFile.h"
#include "io/IWriteFile.h"
#include "meshTestSupport.h"
#include "objTestSupport.h"
#include "scene/IMeshLoader.h"
#include "scene/IMeshWriter.h"
#include "scene/ISceneManager.h"
#include "scene/SMesh.h"
#include "video/IVideoDriver.h"
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace qel
{
namespace test
{

class MeshFormatTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		FileSystem = io::createFileSystem();
		Driver = video::createNullDriver(FileSystem, core::dimension2du(64, 64));
		SceneManager = scene::createSceneManager(Driver, FileSystem, 0, 0);
	}

	void TearDown() override
	{
		if (Mesh)
			Mesh->drop();
		SceneManager->drop();
		Driver->drop();
		FileSystem->drop();
	}

	//! Loads bytes through the loader (the result is released by the fixture).
	scene::IAnimatedMesh* load(scene::IMeshLoader* loader, const std::string& bytes, const char* name)
	{
		if (Mesh)
			Mesh->drop();
		io::IReadFile* file = FileSystem->openMemoryReadFile(bytes.data(), static_cast<long>(bytes.size()), name);
		Mesh = loader->createMesh(file);
		file->drop();
		return Mesh;
	}

	scene::IMeshBuffer* buffer(u32 i) const { return Mesh->getMesh(0)->getMeshBuffer(i); }

	//! The bytes of a file below tests/data.
	static std::string fixture(const char* name)
	{
		std::ifstream in(std::string(QEL_TEST_DATA) + "/" + name, std::ios::binary);
		std::stringstream s;
		s << in.rdbuf();
		EXPECT_FALSE(s.str().empty()) << name;
		return s.str();
	}

	//! What the writer writes for the mesh (the write must succeed).
	std::string write(scene::IMeshWriter* writer, scene::IMesh* mesh, s32 flags = 0, u32 capacity = 1u << 24)
	{
		std::vector<c8> memory(capacity);
		io::IWriteFile* file = FileSystem->openMemoryWriteFile(memory.data(), static_cast<long>(capacity), "out");
		EXPECT_TRUE(writer->writeMesh(file, mesh, flags));
		const long size = file->getPos();
		file->drop();
		return std::string(memory.data(), static_cast<size_t>(size));
	}

	//! The writer's type code, and false for a null file or a null mesh.
	void expectTypeAndNullArguments(scene::IMeshWriter* writer, u32 type)
	{
		EXPECT_EQ(writer->getType(), type);
		scene::SMesh mesh;
		EXPECT_FALSE(writer->writeMesh(0, &mesh));
		c8 memory[8];
		io::IWriteFile* file = FileSystem->openMemoryWriteFile(memory, 8, "x");
		EXPECT_FALSE(writer->writeMesh(file, 0));
		file->drop();
	}

	io::IFileSystem* FileSystem = 0;
	video::IVideoDriver* Driver = 0;
	scene::ISceneManager* SceneManager = 0;
	scene::IAnimatedMesh* Mesh = 0;
};

//! Appends values to a byte string in little- or big-endian order.
struct SPacker
{
	std::string Bytes;
	bool BigEndian = false;

	template <class T>
	SPacker& operator()(T value)
	{
		c8 b[sizeof(T)];
		std::memcpy(b, &value, sizeof(T));
		if (BigEndian)
			for (size_t i = 0; i < sizeof(T) / 2; ++i)
				std::swap(b[i], b[sizeof(T) - 1 - i]);
		Bytes.append(b, sizeof(T));
		return *this;
	}

	SPacker& text(const std::string& s)
	{
		Bytes += s;
		return *this;
	}
};

} // end namespace test
} // end namespace qel

#endif
