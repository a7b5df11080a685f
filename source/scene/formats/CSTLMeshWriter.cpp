// Writer of meshes as stereolithography files, text or binary. Positions are written as they
// are; each facet's normal is the unit normal of its corners in index order.
#include "scene/formats/CSTLMeshWriter.h"
#include "os/qelLog.h"
#include "scene/IMesh.h"
#include "scene/IMeshCache.h"
#include "scene/ISceneManager.h"
#include "scene/formats/CMeshTextOut.h"

namespace qel
{
namespace scene
{
namespace
{

// Turns a mesh into STL by walking its triangles once for text and twice for binary. The walk is
// shared: it skips null buffers and triangles with indices out of range, computes each normal and
// hands the corners to a callback that formats them. writeMesh looks up the name, then picks the
// form from its flags, and both forms send their output through one CMeshTextOut.
constexpr u32 HeaderSize = 80;
constexpr u32 BinaryNameSize = 73;

// Calls f(buffer, p0, p1, p2, normal) for each triangle of the mesh whose corners exist, and
// f(buffer) after each non-null buffer; returns the number of triangles.
template <class F, class G>
u32 forEachTriangle(IMesh* mesh, F&& f, G&& afterBuffer)
{
	u32 count = 0;
	for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
	{
		const IMeshBuffer* buffer = mesh->getMeshBuffer(b);
		if (!buffer)
			continue;
		const u32 vertices = buffer->getVertexCount();
		// Integer division drops an incomplete last triangle: 8 indices become 6, so i + 2 stays
		// within the index list.
		const u32 indices = buffer->getIndexCount() / 3 * 3;
		for (u32 i = 0; i < indices; i += 3)
		{
			const u32 a = meshIndexAt(buffer, i), c = meshIndexAt(buffer, i + 1), d = meshIndexAt(buffer, i + 2);
			if (a >= vertices || c >= vertices || d >= vertices)
				continue;
			const core::vector3df& p0 = buffer->getPosition(a);
			const core::vector3df& p1 = buffer->getPosition(c);
			const core::vector3df& p2 = buffer->getPosition(d);
			// The corner order sets the direction: (0,0,0), (1,0,0), (0,1,0) gives (0,0,1), and
			// swapping the last two corners flips it.
			f(p0, p1, p2, (p1 - p0).crossProduct(p2 - p0).normalize());
			++count;
		}
		afterBuffer();
	}
	return count;
}

void writeVectorLine(CMeshTextOut& out, const core::vector3df& v)
{
	out << v.X << " " << v.Y << " " << v.Z << "\n";
}

void writeText(CMeshTextOut& out, IMesh* mesh, const core::stringc& name)
{
	out << "solid " << name << "\n\n";
	forEachTriangle(
		mesh,
		[&](const core::vector3df& p0, const core::vector3df& p1, const core::vector3df& p2,
			const core::vector3df& normal)
		{
			out << "facet normal ";
			writeVectorLine(out, normal);
			out << "  outer loop\n";
			for (const core::vector3df* p : {&p0, &p1, &p2})
			{
				out << "    vertex ";
				writeVectorLine(out, *p);
			}
			out << "  endloop\nendfacet\n";
			out.flushIfLarge();
		},
		[&] { out << "\n"; });
	out << "endsolid " << name;
}

void writeVector(CMeshTextOut& out, const core::vector3df& v)
{
	out.raw(v.X);
	out.raw(v.Y);
	out.raw(v.Z);
}

void writeBinary(CMeshTextOut& out, IMesh* mesh, const core::stringc& name)
{
	const auto none = [](const core::vector3df&, const core::vector3df&, const core::vector3df&,
						  const core::vector3df&) {};
	// The count precedes the facets in the file, so a first pass only counts. Using the same walk
	// for both passes keeps the number equal to the facets written, skipped triangles included.
	const u32 count = forEachTriangle(mesh, none, [] {});

	// The seven characters of "binary " and up to 73 of the name fill the 80 bytes exactly. A
	// shorter name leaves zeros behind it, and a longer one is cut with no terminator.
	c8 header[HeaderSize] = "binary ";
	const u32 length = name.size() < BinaryNameSize ? name.size() : BinaryNameSize;
	std::memcpy(header + 7, name.c_str(), length);
	out.bytes(header, HeaderSize);
	out.raw(count);
	forEachTriangle(
		mesh,
		[&](const core::vector3df& p0, const core::vector3df& p1, const core::vector3df& p2,
			const core::vector3df& normal)
		{
			writeVector(out, normal);
			writeVector(out, p0);
			writeVector(out, p1);
			writeVector(out, p2);
			// Two attribute bytes complete the facet: twelve 4-byte reals plus these make 50
			// bytes.
			out.raw(u16(0));
			out.flushIfLarge();
		},
		[] {});
}

} // namespace

CSTLMeshWriter::CSTLMeshWriter(ISceneManager* smgr) : SceneManager(smgr)
{
	if (SceneManager)
		SceneManager->grab();
}

CSTLMeshWriter::~CSTLMeshWriter()
{
	if (SceneManager)
		SceneManager->drop();
}

u32 CSTLMeshWriter::getType() const
{
	return makeMeshWriterType('s', 't', 'l', 0);
}

bool CSTLMeshWriter::writeMesh(io::IWriteFile* file, IMesh* mesh, s32 flags)
{
	if (!file || !mesh)
		return false;
	os::log("Writing mesh", file->getFileName(), LOG_INFORMATION);

	core::stringc name;
	// Without a scene manager or mesh cache the name stays empty and the mesh is still written.
	if (SceneManager && SceneManager->getMeshCache())
		name = SceneManager->getMeshCache()->getMeshName(mesh).getPath();

	CMeshTextOut out(file);
	// This tests a single bit, so other flags may be set alongside it: 3 also selects binary.
	if (flags & WriteBinary)
		writeBinary(out, mesh, name);
	else
		writeText(out, mesh, name);
	return true;
}

} // end namespace scene
} // end namespace qel
