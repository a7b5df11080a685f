// A scene manager over the null driver for the OBJ reader and writer tests, with helpers that
// load OBJ text from memory and sum up a mesh.
#ifndef QEL_TESTS_OBJ_TEST_SUPPORT_H_INCLUDED
#define QEL_TESTS_OBJ_TEST_SUPPORT_H_INCLUDED

#include "device/qelServices.h"
#include "io/IAttributes.h"
#include "io/IFileSystem.h"
#include "io/IReadFile.h"
#include "scene/IAnimatedMesh.h"
#include "scene/IMeshBuffer.h"
#include "scene/ISceneManager.h"
#include "scene/formats/COBJMeshFileLoader.h"
#include "video/IVideoDriver.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace qel
{
namespace test
{

//! Buffer, vertex and triangle counts and the box of a mesh.
struct SMeshSummary
{
	u32 Buffers = 0;
	u32 Vertices = 0;
	u32 Triangles = 0;
	core::aabbox3df Box;
};

inline SMeshSummary summarize(const scene::IMesh* mesh)
{
	SMeshSummary s;
	s.Buffers = mesh->getMeshBufferCount();
	for (u32 i = 0; i < s.Buffers; ++i)
	{
		s.Vertices += mesh->getMeshBuffer(i)->getVertexCount();
		s.Triangles += mesh->getMeshBuffer(i)->getIndexCount() / 3;
	}
	s.Box = mesh->getBoundingBox();
	return s;
}

class ObjTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// Tests move the process into folders they create; each gives it back where it was.
		StartDirectory = std::filesystem::current_path();
		FileSystem = io::createFileSystem();
		Driver = video::createNullDriver(FileSystem, core::dimension2du(64, 64));
		SceneManager = scene::createSceneManager(Driver, FileSystem, 0, 0);
		Loader = new scene::COBJMeshFileLoader(SceneManager, FileSystem);
	}

	void TearDown() override
	{
		std::filesystem::current_path(StartDirectory);
		if (Mesh)
			Mesh->drop();
		Loader->drop();
		SceneManager->drop();
		Driver->drop();
		FileSystem->drop();
	}

	//! Loads OBJ text through the loader (the result is released by the fixture).
	scene::IAnimatedMesh* load(const std::string& text, const char* name = "memory.obj")
	{
		if (Mesh)
			Mesh->drop();
		io::IReadFile* file = FileSystem->openMemoryReadFile(text.data(), static_cast<long>(text.size()), name);
		Mesh = Loader->createMesh(file);
		file->drop();
		return Mesh;
	}

	scene::IMeshBuffer* buffer(u32 i) const { return Mesh->getMesh(0)->getMeshBuffer(i); }

	io::IFileSystem* FileSystem = 0;
	video::IVideoDriver* Driver = 0;
	scene::ISceneManager* SceneManager = 0;
	scene::COBJMeshFileLoader* Loader = 0;
	scene::IAnimatedMesh* Mesh = 0;
	std::filesystem::path StartDirectory;
};

} // end namespace test
} // end namespace qel

#endif
