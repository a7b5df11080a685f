// Writer of meshes as Wavefront OBJ text with an MTL material library beside it. X of positions
// and normals and V of texture coordinates are negated back into the file's right-handed space.
#include "scene/formats/COBJMeshWriter.h"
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
#include <charconv>
#include <string>
#include <vector>

namespace qel
{
namespace scene
{
namespace
{

// Text collected in memory and written in large pieces.
class CTextOut
{
public:
	explicit CTextOut(io::IWriteFile* file) : File(file) {}
	~CTextOut() { flush(); }

	CTextOut& operator<<(const c8* text)
	{
		Text += text;
		return *this;
	}

	CTextOut& operator<<(const core::stringc& text)
	{
		Text.append(text.c_str(), text.size());
		return *this;
	}

	CTextOut& operator<<(u64 value)
	{
		c8 digits[24];
		const auto r = std::to_chars(digits, digits + sizeof(digits), value);
		Text.append(digits, r.ptr);
		return *this;
	}

	//! Keyword followed by three "%0.6f" numbers, each after one space.
	void triple(const c8* keyword, f32 a, f32 b, f32 c)
	{
		*this << keyword << " " << core::formatFloat6(a) << " " << core::formatFloat6(b) << " "
			  << core::formatFloat6(c) << "\n";
		if (Text.size() > (1u << 20))
			flush();
	}

	void flush()
	{
		if (!Text.empty())
			File->write(Text.data(), static_cast<u32>(Text.size()));
		Text.clear();
	}

private:
	io::IWriteFile* File;
	std::string Text;
};

u32 indexAt(const IMeshBuffer* buffer, u32 i)
{
	if (buffer->getIndexType() == video::IndexType32)
		return reinterpret_cast<const u32*>(buffer->getIndices())[i];
	return buffer->getIndices()[i];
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

	io::path library;
	if (SceneManager && FileSystem && SceneManager->getMeshCache())
		library = FileSystem->getNamePart(SceneManager->getMeshCache()->getMeshName(mesh).getPath(), false);
	library += ".mtl";

	std::vector<const video::SMaterial*> materials;
	{
		CTextOut out(file);
		out << "# exported by Qelvanta\nmtllib " << library << "\n\n";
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
				out.triple("v", -p.X, p.Y, p.Z);
			}
			for (u32 k = 0; k < vertices; ++k)
			{
				const core::vector2df& t = buffer->getTCoords(k);
				out << "vt " << core::formatFloat6(t.X) << " " << core::formatFloat6(-t.Y) << "\n";
			}
			for (u32 k = 0; k < vertices; ++k)
			{
				const core::vector3df& n = buffer->getNormal(k);
				out.triple("vn", -n.X, n.Y, n.Z);
			}

			u32 number = 0;
			while (number < materials.size() && !(*materials[number] == buffer->getMaterial()))
				++number;
			if (number == materials.size())
				materials.push_back(&buffer->getMaterial());
			out << "usemtl mat" << u64(number) << "\n";

			const u32 indices = buffer->getIndexCount() / 3 * 3;
			for (u32 k = 0; k < indices; k += 3)
			{
				out << "f ";
				for (u32 c = 3; c-- > 0;)
				{
					const u64 index = indexAt(buffer, k + c) + base;
					out << index << "/" << index << "/" << index << " ";
				}
				out << "\n";
			}
			out << "\n";
			base += vertices;
		}
	}

	if (materials.empty() || !FileSystem)
		return true;
	io::IWriteFile* mtl = FileSystem->openWriteFile(library, false);
	if (!mtl)
		return true;
	os::log("Writing material", mtl->getFileName(), LOG_INFORMATION);
	{
		CTextOut out(mtl);
		out << "# exported by Qelvanta\n\n";
		for (size_t k = 0; k < materials.size(); ++k)
		{
			const video::SMaterial& m = *materials[k];
			out << "newmtl mat" << u64(k) << "\n";
			const video::SColor* colours[4] = {&m.Ambient, &m.Diffuse, &m.Specular, &m.Emissive};
			const c8* keywords[4] = {"Ka", "Kd", "Ks", "Ke"};
			for (u32 c = 0; c < 4; ++c)
				out.triple(keywords[c], colours[c]->getRed() / 255.f, colours[c]->getGreen() / 255.f,
					colours[c]->getBlue() / 255.f);
			out << "Ns " << core::formatFloat6(m.Shininess / 0.128f) << "\n";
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
