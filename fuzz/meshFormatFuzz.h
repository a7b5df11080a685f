// Shared body of the STL and PLY fuzz harnesses: the input as a memory file through the reader;
// a mesh that comes back must index only its own vertices, and is written again by the format's
// writer into a bounded memory file.
#ifndef QEL_FUZZ_MESH_FORMAT_FUZZ_H_INCLUDED
#define QEL_FUZZ_MESH_FORMAT_FUZZ_H_INCLUDED

#include "fuzzInput.h"
#include "device/qelServices.h"
#include "io/IFileSystem.h"
#include "io/IReadFile.h"
#include "io/IWriteFile.h"
#include "scene/IAnimatedMesh.h"
#include "scene/IMeshBuffer.h"
#include "scene/IMeshLoader.h"
#include "scene/IMeshWriter.h"
#include "scene/ISceneManager.h"
#include "scene/ISkinnedMesh.h"
#include "video/IVideoDriver.h"
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace qel
{
namespace fuzz
{

//! A null driver and a scene manager that live for the whole fuzzing run.
struct SMeshWorld
{
	SMeshWorld()
	{
		FileSystem = io::createFileSystem();
		Driver = video::createNullDriver(FileSystem, core::dimension2du(8, 8));
		SceneManager = scene::createSceneManager(Driver, FileSystem, 0, 0);
	}

	io::IFileSystem* FileSystem;
	video::IVideoDriver* Driver;
	scene::ISceneManager* SceneManager;
};

inline u32 indexAt(const scene::IMeshBuffer* b, u32 i)
{
	if (b->getIndexType() == video::IndexType32)
		return static_cast<const u32*>(static_cast<const void*>(b->getIndices()))[i];
	return b->getIndices()[i];
}

//! Aborts when a buffer of the mesh's first frame indexes past its vertices.
inline void checkIndices(scene::IAnimatedMesh* mesh)
{
	scene::IMesh* frame = mesh->getMesh(0);
	for (u32 b = 0; b < frame->getMeshBufferCount(); ++b)
	{
		const scene::IMeshBuffer* buffer = frame->getMeshBuffer(b);
		for (u32 i = 0; i < buffer->getIndexCount(); ++i)
			if (indexAt(buffer, i) >= buffer->getVertexCount())
				std::abort();
	}
}

//! Poses and skins a skinned mesh at a few frames (before, inside and past its keys), then
//! checks its indices.
inline void poseAndCheck(scene::IAnimatedMesh* mesh)
{
	if (mesh->getMeshType() == scene::AnimatedMeshSkinned)
	{
		scene::ISkinnedMesh* skinned = static_cast<scene::ISkinnedMesh*>(mesh);
		for (f32 frame : {0.f, 12.5f, 1000.f})
		{
			skinned->animateMesh(frame, 1);
			skinned->skinMesh();
		}
	}
	checkIndices(mesh);
}

//! Reads the input with the loader and writes the mesh with the writer once per flag value.
inline int fuzzMeshFormat(SMeshWorld& world, scene::IMeshLoader* loader, scene::IMeshWriter* writer,
	std::initializer_list<s32> writeFlags, const c8* fileName, const std::uint8_t* data, std::size_t size)
{
	io::IReadFile* file = fuzz::openInput(data, size, fileName);
	scene::IAnimatedMesh* mesh = loader->createMesh(file);
	file->drop();
	if (!mesh)
		return 0;
	checkIndices(mesh);
	scene::IMesh* frame = mesh->getMesh(0);
	std::vector<c8> out(1u << 20);
	for (s32 flags : writeFlags)
	{
		io::IWriteFile* target = world.FileSystem->openMemoryWriteFile(out.data(), static_cast<long>(out.size()), "out");
		writer->writeMesh(target, frame, flags);
		target->drop();
	}
	mesh->drop();
	return 0;
}

} // end namespace fuzz
} // end namespace qel

#endif
