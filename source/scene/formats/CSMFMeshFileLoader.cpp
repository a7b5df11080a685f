// Reader of SMF, the simple text mesh format of mesh simplification tools. Lines start with a
// keyword; "#" starts a comment. The format is right-handed with counter-clockwise faces, so z
// is negated and corners are taken in reverse. Attributes ("n", "c", "r") are used per vertex
// when there is one per vertex, which is what the producers write ("bind n vertex"); per-face
// bindings and the transform commands ("begin", "t", "s", "rot") are not applied.
#include "scene/formats/CSMFMeshFileLoader.h"
#include "scene/formats/CMeshReadBuffer.h"
#include "scene/formats/meshFileChecks.h"
#include "core/qelNumbers.h"
#include "io/pathFunctions.h"
#include "scene/CMeshBuffer.h"
#include "scene/IMeshManipulator.h"
#include "scene/ISceneManager.h"
#include "scene/SAnimatedMesh.h"
#include "scene/SMesh.h"
#include <cstring>
#include <unordered_map>
#include <vector>

namespace qel
{
namespace scene
{
namespace
{

constexpr u32 WordSize = 64;
// Also caps the corners of one face, so that a face which does not fit the current buffer fits a
// new, empty one.
constexpr u32 BufferVertexLimit = 65535;
const c8* const Format = "SMF";

} // namespace

CSMFMeshFileLoader::CSMFMeshFileLoader(ISceneManager* smgr) : SceneManager(smgr) {}

bool CSMFMeshFileLoader::isALoadableFileExtension(const io::path& filename) const
{
	return core::hasExtension(filename, "smf");
}

IAnimatedMesh* CSMFMeshFileLoader::createMesh(io::IReadFile* file)
{
	if (!file || isEmptyMeshFile(file, Format))
		return 0;
	file->seek(0);
	CMeshReadBuffer in(file);
	c8 word[WordSize];
	SFiniteCoordinates finite;
	std::vector<core::vector3df> positions, normals;
	std::vector<video::SColor> colours;
	std::vector<core::vector2df> uvs;
	std::vector<std::vector<u32>> faces;
	u32 badFaces = 0;
	// Reads the line's next number; a missing one gives the fallback, so "v 1 2" gets z = 0. The
	// branches below call it in separate declarations because C++ leaves the order of calls among
	// function arguments open.
	auto real = [&](f32 fallback) {
		f32 v = fallback;
		if (in.nextWordInLine(word, WordSize))
			core::parseFloat(word, v);
		finite.fix(v);
		return v;
	};
	while (in.nextWord(word, WordSize))
	{
		if (!std::strcmp(word, "v"))
		{
			const f32 x = real(0), y = real(0);
			positions.emplace_back(x, y, -real(0));
		}
		else if (!std::strcmp(word, "n"))
		{
			const f32 x = real(0), y = real(0);
			normals.emplace_back(x, y, -real(0));
		}
		else if (!std::strcmp(word, "c"))
		{
			// Maps 0..1 to 0..255 with rounding: 0.5 gives 127.5 + 0.5 = 128. Values of 0 or less
			// give 0 and values above 1 give 255.
			auto ch = [](f32 x) { return x > 0.f ? static_cast<u32>(std::min(x, 1.f) * 255.f + 0.5f) : 0u; };
			const f32 r = real(1), g = real(1), b = real(1);
			colours.push_back(video::SColor(255, ch(r), ch(g), ch(b)));
		}
		else if (!std::strcmp(word, "r"))
		{
			const f32 u = real(0);
			uvs.emplace_back(u, 1.f - real(0));
		}
		else if (!std::strcmp(word, "f"))
		{
			std::vector<u32> face;
			bool ok = true;
			while (in.nextWordInLine(word, WordSize))
			{
				// An end still at the word's start means no number was read. Numbers start at 1,
				// so 0 marks the face bad; its n - 1 wraps round, but such a face is not stored.
				const c8* end = 0;
				const u32 n = core::parseUnsigned(word, &end);
				if (end == word || n == 0)
					ok = false;
				face.push_back(n - 1);
			}
			if (ok && face.size() >= 3 && face.size() <= BufferVertexLimit)
				faces.push_back(std::move(face));
			else
				++badFaces;
			// The inner loop has used up this line's words, so the skipLine shared by the other
			// keywords is bypassed.
			continue;
		}
		in.skipLine();
	}
	const bool perVertexNormals = !normals.empty() && normals.size() == positions.size();
	const bool perVertexColours = !colours.empty() && colours.size() == positions.size();
	const bool perVertexUVs = !uvs.empty() && uvs.size() == positions.size();

	SMesh* mesh = new SMesh();
	SMeshBuffer* buffer = 0;
	// Maps a file vertex number to its place in the current buffer, so that faces share vertices.
	// It is cleared with each new buffer, as places in the old one mean nothing there.
	std::unordered_map<u32, u16> known;
	for (const std::vector<u32>& face : faces)
	{
		bool inRange = true;
		// Checked after the whole file is read, so a face may name vertices listed after it.
		for (u32 i : face)
			inRange = inRange && i < positions.size();
		if (!inRange)
		{
			++badFaces;
			continue;
		}
		// Counts the face's corners as if none were shared, so a face is not split between
		// buffers: 65,533 vertices plus a quad make 65,537 and start a new one.
		if (!buffer || buffer->Vertices.size() + face.size() > BufferVertexLimit)
		{
			buffer = new SMeshBuffer();
			mesh->addMeshBuffer(buffer);
			buffer->drop();
			known.clear();
		}
		std::vector<u16> corner(face.size());
		for (size_t k = 0; k < face.size(); ++k)
		{
			const u32 i = face[k];
			auto it = known.find(i);
			if (it != known.end())
			{
				corner[k] = it->second;
				continue;
			}
			video::S3DVertex v(positions[i], perVertexNormals ? normals[i] : core::vector3df(0, 1, 0),
				perVertexColours ? colours[i] : video::SColor(255, 255, 255, 255),
				perVertexUVs ? uvs[i] : core::vector2df(0, 0));
			corner[k] = static_cast<u16>(buffer->Vertices.size());
			buffer->Vertices.pushBack(v);
			known.emplace(i, corner[k]);
		}
		// Fan around corner 0, wound in reverse: a quad 0 1 2 3 gives (2, 1, 0) and (3, 2, 0).
		for (size_t k = 2; k < corner.size(); ++k)
		{
			buffer->Indices.pushBack(corner[k]);
			buffer->Indices.pushBack(corner[k - 1]);
			buffer->Indices.pushBack(corner[0]);
		}
	}
	if (badFaces)
		logMeshFileFault(file, Format, "faces with bad or missing vertex numbers were left out", LOG_WARNING);
	if (!mesh->getMeshBufferCount())
	{
		logMeshFileFault(file, Format, "no faces, not an SMF mesh");
		mesh->drop();
		return 0;
	}
	finite.report(Format, file->getFileName());
	for (u32 i = 0; i < mesh->getMeshBufferCount(); ++i)
		mesh->getMeshBuffer(i)->recalculateBoundingBox();
	if (!perVertexNormals && SceneManager)
		if (IMeshManipulator* m = SceneManager->getMeshManipulator())
			m->recalculateNormals(mesh, true, false);
	mesh->recalculateBoundingBox();
	SAnimatedMesh* animated = new SAnimatedMesh(mesh);
	mesh->drop();
	return animated;
}

} // end namespace scene
} // end namespace qel
