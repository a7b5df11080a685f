// Writer of meshes as Wavefront OBJ text with an MTL material library beside it. X of positions
// and normals and V of texture coordinates are negated back into the file's right-handed space.
#include "scene/formats/COBJMeshWriter.h"
#include "scene/formats/CMeshTextOut.h"
#include "core/qelNumbers.h"
#include "io/IFileSystem.h"
#include "io/IWriteFile.h"
#include "os/qelLog.h"
#include "scene/IMesh.h"
#include "scene/IMeshBuffer.h"
#include "scene/IMeshCache.h"
#include "scene/ISceneManager.h"
#include "video/ITexture.h"
#include "video/SMaterial.h"
#include <vector>

namespace qel
{
namespace scene
{
namespace
{

//! Keyword followed by three "%0.6f" numbers, each after one space.
void triple(CMeshTextOut& out, const c8* keyword, f32 a, f32 b, f32 c)
{
	out << keyword << " " << a << " " << b << " " << c << "\n";
	out.flushIfLarge();
}

} // namespace

COBJMeshWriter::COBJMeshWriter(ISceneManager* smgr, io::IFileSystem* fs) : SceneManager(smgr), FileSystem(fs)
{
	if (FileSystem)
		FileSystem->grab();
}

COBJMeshWriter::~COBJMeshWriter()
{
	if (FileSystem)
		FileSystem->drop();
}

u32 COBJMeshWriter::getType() const
{
	return makeMeshWriterType('o', 'b', 'j', 0);
}

bool COBJMeshWriter::writeMesh(io::IWriteFile* file, IMesh* mesh, s32)
{
	if (!file || !mesh)
		return false;
	os::log("Writing mesh", file->getFileName(), LOG_INFORMATION);

	// The same string goes into the mtllib line and later opens the library file, so the mesh text
	// always refers to the file that holds its materials.
	io::path library;
	if (SceneManager && FileSystem && SceneManager->getMeshCache())
		library = FileSystem->getNamePart(SceneManager->getMeshCache()->getMeshName(mesh).getPath(), false);
	library += ".mtl";

	// Holds the addresses of materials inside the mesh's buffers, not copies, so the mesh must
	// stay unchanged until the library is written. A material's place in the list is its number in
	// "mat0", "mat1" and so on.
	std::vector<const video::SMaterial*> materials;
	{
		CMeshTextOut out(file);
		out << "# exported by Qelvanta\nmtllib " << library << "\n\n";
		// OBJ numbers vertices from 1 and through the whole file, not per group. After a first
		// buffer of 4 vertices the base is 5, so index 0 of the next buffer is written as 5.
		u64 base = 1;
		for (u32 i = 0; i < mesh->getMeshBufferCount(); ++i)
		{
			const IMeshBuffer* buffer = mesh->getMeshBuffer(i);
			if (!buffer || !buffer->getVertexCount())
				continue;
			const u32 vertices = buffer->getVertexCount();
			out << "g grp" << u64(i + 1) << "\n";
			for (u32 k = 0; k < vertices; ++k)
			{
				const core::vector3df& p = buffer->getPosition(k);
				triple(out, "v", -p.X, p.Y, p.Z);
			}
			for (u32 k = 0; k < vertices; ++k)
			{
				const core::vector2df& t = buffer->getTCoords(k);
				out << "vt " << t.X << " " << -t.Y << "\n";
			}
			for (u32 k = 0; k < vertices; ++k)
			{
				const core::vector3df& n = buffer->getNormal(k);
				triple(out, "vn", -n.X, n.Y, n.Z);
			}

			// Buffers with equal materials share one number; a material not met before is appended
			// and takes the next one.
			u32 number = 0;
			while (number < materials.size() && !(*materials[number] == buffer->getMaterial()))
				++number;
			if (number == materials.size())
				materials.push_back(&buffer->getMaterial());
			out << "usemtl mat" << u64(number) << "\n";

			// Rounds down to whole triangles: 8 indices give 6, and the last two are left out.
			const u32 indices = buffer->getIndexCount() / 3 * 3;
			for (u32 k = 0; k < indices; k += 3)
			{
				out << "f ";
				// Corners go out last to first because negating X mirrors the mesh and would
				// otherwise turn its faces inside out. With base 1 the triangle 0, 1, 2 becomes 3,
				// 2, 1.
				for (u32 c = 3; c-- > 0;)
				{
					const u64 index = meshIndexAt(buffer, k + c) + base;
					out << index << "/" << index << "/" << index << " ";
				}
				out << "\n";
			}
			out << "\n";
			base += vertices;
		}
	}

	// The mesh text is complete by now, so a library that cannot be written does not make the call
	// fail.
	if (materials.empty() || !FileSystem)
		return true;
	io::IWriteFile* mtl = FileSystem->openWriteFile(library, false);
	if (!mtl)
		return true;
	os::log("Writing material", mtl->getFileName(), LOG_INFORMATION);
	{
		CMeshTextOut out(mtl);
		out << "# exported by Qelvanta\n\n";
		for (size_t k = 0; k < materials.size(); ++k)
		{
			const video::SMaterial& m = *materials[k];
			out << "newmtl mat" << u64(k) << "\n";
			const video::SColor* colours[4] = {&m.Ambient, &m.Diffuse, &m.Specular, &m.Emissive};
			const c8* keywords[4] = {"Ka", "Kd", "Ks", "Ke"};
			for (u32 c = 0; c < 4; ++c)
				triple(out, keywords[c], colours[c]->getRed() / 255.f, colours[c]->getGreen() / 255.f,
					colours[c]->getBlue() / 255.f);
			// Undone scaling is linear: a Shininess of 64 is written as 500, and 128 as 1000.
			out << "Ns " << m.Shininess / 0.128f << "\n";
			if (const video::ITexture* texture = m.getTexture(0))
				out << "map_Kd " << texture->getName().getPath() << "\n";
			out << "\n";
		}
	}
	mtl->drop();
	return true;
}

} // end namespace scene
} // end namespace qel
