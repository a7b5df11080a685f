// Reader of DirectX X files. Text and binary forms share one recursive-descent parser; only the
// tokeniser and the number readers differ. Every count read from the file is checked against the
// bytes left before anything is sized by it, every index against the array it indexes, and frame
// nesting is bounded, so a hostile file ends the parse with a log line instead of a crash or hang.
#include "scene/formats/CXMeshFileLoader.h"
#include "core/qelNumbers.h"
#include "io/IFileSystem.h"
#include "io/IReadFile.h"
#include "io/pathFunctions.h"
#include "os/qelLog.h"
#include "scene/CSkinnedMesh.h"
#include "scene/ISceneManager.h"
#include "video/IVideoDriver.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>

namespace qel
{
namespace scene
{
namespace
{

// Files above this size are refused rather than read into memory.
const long MaxFileSize = 256L << 20;
// Frames nest this deep at most (real files stay below a few dozen).
const u32 MaxFrameDepth = 256;
// Materials (so buffers) of one mesh.
const u32 MaxMaterials = 4096;
// Vertices of one buffer are reached by 16-bit indices.
const u32 MaxBufferVertices = 65536;

// A fixed set of characters, so the result does not depend on the locale, and bytes above 127
// (negative where c8 is signed) are plainly not spaces.
bool isSpace(c8 c)
{
	return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Turns NaN and the infinities into 0. The float readers and the raw vertex data pass through
// here, so that such values do not spread into positions, matrices and bounding boxes.
f32 finite(f32 v)
{
	return std::isfinite(v) ? v : 0.f;
}

// The rotation of a matrix given in storage order, as a normalised quaternion.
core::quaternion rotationOf(const core::matrix4& r)
{
	// The branches pick the largest divisor they can. The identity has t = 4, so s = 4 and q = (0,
	// 0, 0, 1). A half turn about X (diagonal 1, -1, -1) has t = 0, where the first branch would
	// divide by zero; the second gives s = 4 and q = (1, 0, 0, 0).
	core::quaternion q;
	const f32 t = r[0] + r[5] + r[10] + 1.f;
	if (t > 0.f)
	{
		const f32 s = 2.f * std::sqrt(t);
		q.set((r[6] - r[9]) / s, (r[8] - r[2]) / s, (r[1] - r[4]) / s, s / 4.f);
	}
	else if (r[0] > r[5] && r[0] > r[10])
	{
		const f32 s = 2.f * std::sqrt(1.f + r[0] - r[5] - r[10]);
		q.set(s / 4.f, (r[1] + r[4]) / s, (r[2] + r[8]) / s, (r[6] - r[9]) / s);
	}
	else if (r[5] > r[10])
	{
		const f32 s = 2.f * std::sqrt(1.f + r[5] - r[0] - r[10]);
		q.set((r[1] + r[4]) / s, s / 4.f, (r[6] + r[9]) / s, (r[8] - r[2]) / s);
	}
	else
	{
		const f32 s = 2.f * std::sqrt(1.f + r[10] - r[0] - r[5]);
		q.set((r[2] + r[8]) / s, (r[6] + r[9]) / s, s / 4.f, (r[1] - r[4]) / s);
	}
	// A degenerate matrix can still divide by zero or take the root of a negative number; the
	// result is then no rotation at all.
	if (!std::isfinite(q.X) || !std::isfinite(q.Y) || !std::isfinite(q.Z) || !std::isfinite(q.W))
		q.set(0.f, 0.f, 0.f, 1.f);
	return q.normalize();
}

} // namespace

CXMeshFileLoader::CXMeshFileLoader(ISceneManager* smgr, io::IFileSystem* fs)
	: SceneManager(smgr), FileSystem(fs), AnimatedMesh(0), P(0), End(0), BinaryNumCount(0), Line(0), MajorVersion(0),
	  MinorVersion(0), BinaryFormat(false), FloatSize(0)
{
	setDebugName("CXMeshFileLoader IMeshLoader");
}

bool CXMeshFileLoader::isALoadableFileExtension(const io::path& filename) const
{
	return core::hasExtension(filename, "x");
}

IAnimatedMesh* CXMeshFileLoader::createMesh(io::IReadFile* file)
{
	if (!file)
		return 0;
	// The parser works on members, so load fills AnimatedMesh and the lookup tables, and the lines
	// after it empty them whether or not it succeeded; otherwise the next file would meet this
	// one's joints and materials. On failure the mesh is dropped, else it is finalised and passed
	// to the caller.
	AnimatedMesh = new CSkinnedMesh();
	const bool ok = load(file);
	CSkinnedMesh* mesh = AnimatedMesh;

	AnimatedMesh = 0;
	Buffer.clear();
	Buffer.shrink_to_fit();
	P = End = 0;
	BinaryNumCount = 0;
	Line = 0;
	FilePath = "";
	for (SXMesh* m : Meshes)
		delete m;
	Meshes.clear();
	TemplateMaterials.clear();
	MajorVersion = MinorVersion = 0;
	BinaryFormat = false;
	FloatSize = 0;
	ChildJoints.clear();
	JointsByName.clear();
	TemplatesByName.clear();

	if (!ok)
	{
		mesh->drop();
		return 0;
	}
	mesh->finalize();
	return mesh;
}

bool CXMeshFileLoader::load(io::IReadFile* file)
{
	if (!readFileIntoMemory(file))
		return false;
	// The result of parseFile is not looked at: once the header is accepted, a parse that breaks
	// off still gives a mesh from what was read before the break.
	parseFile();
	buildMeshes();
	return true;
}

// Logs the message and then the current line as a second entry. Line stays at 1 for binary files,
// since the functions that advance it return at once there.
void CXMeshFileLoader::fault(const c8* text)
{
	os::log(text, LOG_WARNING);
	os::log("Line", std::to_string(Line).c_str(), LOG_WARNING);
}

bool CXMeshFileLoader::readFileIntoMemory(io::IReadFile* file)
{
	// The header is checked up to byte 11 before the length is tested again, so fewer than 12
	// bytes cannot be examined.
	const long size = file->getSize();
	if (size <= 11)
	{
		os::log("X File is too small.", LOG_WARNING);
		return false;
	}
	if (size > MaxFileSize)
	{
		os::log("X file is too large.", file->getFileName(), LOG_WARNING);
		return false;
	}
	// The buffer holds exactly the file's bytes with no terminating zero. The readers therefore
	// compare P with End before they look at a byte, and new ones must do the same.
	Buffer.assign(static_cast<size_t>(size), 0);
	if (!file->seek(0) || file->read(Buffer.data(), static_cast<u32>(size)) != static_cast<s32>(size))
	{
		os::log("Could not read from x file.", LOG_WARNING);
		return false;
	}
	Line = 1;
	End = Buffer.data() + size;
	if (std::strncmp(Buffer.data(), "xof ", 4) != 0)
	{
		os::log("Not an x file, wrong header.", LOG_WARNING);
		return false;
	}
	// Two ASCII digits as a number: "03" gives 0 * 10 + 3 = 3.
	auto twoDigits = [](const c8* p) { return static_cast<u32>((p[0] - '0') * 10 + (p[1] - '0')); };
	MajorVersion = twoDigits(&Buffer[4]);
	MinorVersion = twoDigits(&Buffer[6]);
	if (std::strncmp(&Buffer[8], "txt ", 4) == 0)
		BinaryFormat = false;
	else if (std::strncmp(&Buffer[8], "bin ", 4) == 0)
		BinaryFormat = true;
	else
	{
		os::log("Only uncompressed x files currently supported.", LOG_WARNING);
		return false;
	}
	// The float size takes bytes 12 to 15, so 16 bytes are needed from here on.
	if (size < 16)
	{
		os::log("X File is too small.", LOG_WARNING);
		return false;
	}
	if (std::strncmp(&Buffer[12], "0032", 4) == 0)
		FloatSize = 4;
	else if (std::strncmp(&Buffer[12], "0064", 4) == 0)
		FloatSize = 8;
	else
	{
		os::log("Float size not supported.", LOG_WARNING);
		return false;
	}
	// Data starts after the 16-byte header. In the text form the rest of the header line is
	// skipped too.
	P = Buffer.data() + 16;
	if (!BinaryFormat)
		readUntilEndOfLine();
	// Kept for setTexture, which looks for textures next to the mesh file.
	FilePath = FileSystem ? FileSystem->getDirectoryPart(file->getFileName()) + "/" : io::path("");
	return true;
}

// ---------------------------------------------------------------- top level

bool CXMeshFileLoader::parseFile()
{
	// Each call consumes one top-level object. The loop ends when a call returns false, which
	// means the end of the data or an object that could not be read.
	while (parseDataObject())
	{
	}
	return true;
}

// Reads a keyword and passes control to the parser of that object, which reads on through the
// object's closing brace. An empty token stands for the end of the data.
bool CXMeshFileLoader::parseDataObject()
{
	const core::stringc objectName = getNextToken();
	if (objectName.empty())
		return false;
	if (objectName == "template")
		return parseDataObjectTemplate();
	if (objectName == "Frame")
		return parseDataObjectFrame(0, 0);
	if (objectName == "Mesh")
	{
		// Stored before it is parsed, so the mesh is deleted by createMesh and built by
		// buildMeshes even if its parsing breaks off. Meshes holds pointers, so the reference
		// passed on stays valid when the array grows.
		SXMesh* mesh = new SXMesh;
		Meshes.pushBack(mesh);
		return parseDataObjectMesh(*mesh);
	}
	if (objectName == "AnimationSet")
		return parseDataObjectAnimationSet();
	if (objectName == "Material")
	{
		TemplateMaterials.pushBack(SXTemplateMaterial());
		// The name is taken here, which leaves the opening brace as the next token for
		// parseDataObjectMaterial. Meshes later find the material through TemplatesByName, so it
		// has to come before them in the file.
		TemplateMaterials.getLast().Name = getNextToken();
		TemplatesByName.emplace(TemplateMaterials.getLast().Name.c_str(), TemplateMaterials.size() - 1);
		return parseDataObjectMaterial(TemplateMaterials.getLast().Material);
	}
	if (objectName == "}")
	{
		os::log("} found in dataObject", LOG_WARNING);
		return true;
	}
	os::log("Unknown data object in animation of .x file", objectName.c_str(), LOG_WARNING);
	return parseUnknownDataObject();
}

bool CXMeshFileLoader::parseDataObjectTemplate()
{
	core::stringc name;
	if (!readHeadOfDataObject(&name))
	{
		os::log("Left delimiter in template data object missing.", name.c_str(), LOG_WARNING);
		os::log("Line", std::to_string(Line).c_str(), LOG_WARNING);
		return false;
	}
	getNextToken(); // the GUID
	// The members of the template are not used; tokens are dropped up to the first closing brace.
	for (;;)
	{
		const core::stringc s = getNextToken();
		if (s == "}")
			return true;
		if (s.empty())
			return false;
	}
}

// Adds a joint and registers its name and its index in the list of joints. A joint with a parent
// also goes into ChildJoints, which is how parseDataObjectFrame knows that it may not be attached
// a second time.
ISkinnedMesh::SJoint* CXMeshFileLoader::newJoint(ISkinnedMesh::SJoint* parent, const core::stringc& name, u32* index)
{
	ISkinnedMesh::SJoint* joint = AnimatedMesh->addJoint(parent);
	joint->Name = name;
	const u32 at = AnimatedMesh->getAllJoints().size() - 1;
	JointsByName.emplace(name.c_str(), at);
	if (parent)
		ChildJoints.insert(joint);
	if (index)
		*index = at;
	return joint;
}

// Finds a joint by name. If there is none, makeRoot decides between null and a new joint without a
// parent, which a later Frame of the same name can take over. When a joint is returned, index (if
// given) receives its place in the joint list.
ISkinnedMesh::SJoint* CXMeshFileLoader::jointByName(const core::stringc& name, bool makeRoot, u32* index)
{
	const auto found = JointsByName.find(name.c_str());
	if (found != JointsByName.end())
	{
		if (index)
			*index = found->second;
		return AnimatedMesh->getAllJoints()[found->second];
	}
	return makeRoot ? newJoint(0, name, index) : 0;
}

bool CXMeshFileLoader::parseDataObjectFrame(ISkinnedMesh::SJoint* parent, u32 depth)
{
	core::stringc name;
	if (!readHeadOfDataObject(&name))
	{
		fault("No opening brace in Frame found in x file");
		return false;
	}
	// Each nested frame is a recursive call, so this bounds the stack used. The top level has
	// depth 0, which makes 255 the deepest frame accepted.
	if (depth >= MaxFrameDepth)
	{
		fault("Frames nested too deeply in x file");
		return false;
	}
	// A joint named before (by skin weights or an animation) is the frame's joint, unless
	// attaching it here would make it the child of two joints or of itself.
	u32 jointIndex = 0;
	ISkinnedMesh::SJoint* joint = name.empty() ? 0 : jointByName(name, false, &jointIndex);
	if (joint && parent)
	{
		// A joint that already has children is refused as well: the current parent could be one of
		// its descendants, and attaching it would close a loop in the hierarchy.
		if (ChildJoints.count(joint) || joint == parent || !joint->Children.empty())
			joint = 0;
		else
		{
			parent->Children.pushBack(joint);
			ChildJoints.insert(joint);
		}
	}
	// newJoint overwrites jointIndex, so it always belongs to the joint in use when a mesh is
	// attached below.
	if (!joint)
		joint = newJoint(parent, name, &jointIndex);

	// The parsers called here consume their own closing braces, so a "}" seen in this loop ends
	// this frame. A failure is passed up through the enclosing frames and stops the parse.
	for (;;)
	{
		const core::stringc objectName = getNextToken();
		if (objectName.empty())
		{
			fault("Unexpected ending found in Frame in x file.");
			return false;
		}
		if (objectName == "}")
			return true;
		if (objectName == "Frame")
		{
			if (!parseDataObjectFrame(joint, depth + 1))
				return false;
		}
		else if (objectName == "FrameTransformMatrix")
		{
			if (!parseDataObjectTransformationMatrix(joint->LocalMatrix))
				return false;
		}
		else if (objectName == "Mesh")
		{
			SXMesh* mesh = new SXMesh;
			// Ties the mesh to the frame's joint by index; buildMesh uses it unless the mesh has
			// skin weights.
			mesh->AttachedJointID = static_cast<s32>(jointIndex);
			Meshes.pushBack(mesh);
			if (!parseDataObjectMesh(*mesh))
				return false;
		}
		else
		{
			os::log("Unknown data object in frame in x file", objectName.c_str(), LOG_WARNING);
			if (!parseUnknownDataObject())
				return false;
		}
	}
}

bool CXMeshFileLoader::parseDataObjectTransformationMatrix(core::matrix4& mat)
{
	if (!readHeadOfDataObject())
	{
		fault("No opening brace in Transformation Matrix found in x file");
		return false;
	}
	// In text the matrix ends in two semicolons. readMatrix takes the first and the check below
	// the second; a missing second one is logged but does not stop the parse.
	readMatrix(mat);
	if (!checkForOneFollowingSemicolons())
		fault("No finishing semicolon in Transformation Matrix found in x file");
	if (!checkForClosingBrace())
	{
		fault("No closing brace in Transformation Matrix found in x file");
		return false;
	}
	return true;
}

// ---------------------------------------------------------------- meshes

bool CXMeshFileLoader::parseDataObjectMesh(SXMesh& mesh)
{
	core::stringc name;
	if (!readHeadOfDataObject(&name))
	{
		fault("No opening brace in Mesh found in x file");
		return false;
	}
	// The count is checked before memory is reserved for it. A vertex takes three numbers, so
	// 1,000,000 vertices need at least 5,999,999 bytes of remaining file.
	const u32 nVertices = readInt();
	if (!plausibleCount(nVertices, 3))
	{
		fault("Vertex count larger than the x file");
		return false;
	}
	mesh.Vertices.reallocate(nVertices);
	for (u32 n = 0; n < nVertices; ++n)
	{
		video::S3DVertex v;
		readVector3(v.Pos);
		// White is the colour of vertices that a MeshVertexColors object does not mention; without
		// such an object buildMesh replaces it by the material's diffuse colour.
		v.Color = video::SColor(0xFFFFFFFF);
		mesh.Vertices.pushBack(v);
	}
	if (!checkForTwoFollowingSemicolons())
		fault("No finishing semicolon in Mesh Vertex Array found in x file");

	const u32 nFaces = readInt();
	// A face takes at least four numbers: its corner count and three corners.
	if (!plausibleCount(nFaces, 4))
	{
		fault("Face count larger than the x file");
		return false;
	}
	mesh.Indices.reallocate(nFaces * 3);
	mesh.IndexCountPerFace.reallocate(nFaces);
	for (u32 k = 0; k < nFaces; ++k)
	{
		const u32 corners = readInt();
		if (corners < 3)
		{
			fault("Invalid face count (<3) found in Mesh x file reader.");
			return false;
		}
		if (!plausibleCount(corners, 1))
		{
			fault("Face corner count larger than the x file");
			return false;
		}
		std::vector<u32> polygon(corners);
		for (u32 c = 0; c < corners; ++c)
		{
			// Checked here once, so later code can index Vertices through Indices without a test.
			// Triangles are added only after the whole polygon has passed, so Indices stays a list
			// of complete triangles if the parse stops here.
			polygon[c] = readInt();
			if (polygon[c] >= nVertices)
			{
				fault("Face index out of range in x file");
				return false;
			}
		}
		// A polygon becomes a fan around its first corner.
		for (u32 t = 0; t + 2 < corners; ++t)
		{
			mesh.Indices.pushBack(polygon[0]);
			mesh.Indices.pushBack(polygon[t + 1]);
			mesh.Indices.pushBack(polygon[t + 2]);
		}
		// Number of indices the face became, not its corners: a quad 0 1 2 3 gives (0, 1, 2) and
		// (0, 2, 3), so 6. The normal and material parsers use it to walk the triangles face by
		// face.
		mesh.IndexCountPerFace.pushBack(3 * (corners - 2));
	}
	if (!checkForTwoFollowingSemicolons())
		fault("No finishing semicolon in Mesh Face Array found in x file");

	// The objects that follow refine the vertices and faces read above and rely on both being
	// complete.
	for (;;)
	{
		const core::stringc objectName = getNextToken();
		if (objectName.empty())
		{
			fault("Unexpected ending found in Mesh in x file.");
			return false;
		}
		if (objectName == "}")
			return true;
		bool ok = true;
		if (objectName == "MeshNormals")
			ok = parseDataObjectMeshNormals(mesh);
		else if (objectName == "MeshTextureCoords")
			ok = parseDataObjectMeshTextureCoords(mesh);
		else if (objectName == "MeshVertexColors")
			ok = parseDataObjectMeshVertexColors(mesh);
		else if (objectName == "MeshMaterialList")
			ok = parseDataObjectMeshMaterialList(mesh);
		else if (objectName == "VertexDuplicationIndices")
			ok = parseUnknownDataObject();
		else if (objectName == "DeclData")
			ok = parseDataObjectDeclData(mesh);
		else if (objectName == "FVFData")
			ok = parseDataObjectFVFData(mesh);
		else if (objectName == "XSkinMeshHeader")
			ok = parseDataObjectSkinMeshHeader(mesh);
		else if (objectName == "SkinWeights")
			ok = parseDataObjectSkinWeights(mesh);
		else
		{
			os::log("Unknown data object in mesh in x file", objectName.c_str(), LOG_WARNING);
			ok = parseUnknownDataObject();
		}
		if (!ok)
			return false;
	}
}

bool CXMeshFileLoader::parseDataObjectSkinWeights(SXMesh& mesh)
{
	if (!readHeadOfDataObject())
	{
		fault("No opening brace in Skin Weights found in .x file");
		return false;
	}
	core::stringc transformNodeName;
	if (!getNextTokenAsString(transformNodeName))
	{
		fault("Unknown syntax while reading transfrom node name string in .x file");
		return false;
	}
	// Tells buildMesh not to attach the mesh's buffers to its frame's joint: the weights move it
	// instead.
	mesh.HasSkinning = true;
	u32 jointIndex = 0;
	// The frame may come later in the file, so an unknown name gets a root joint now, and
	// parseDataObjectFrame can adopt it.
	ISkinnedMesh::SJoint* joint = jointByName(transformNodeName, true, &jointIndex);

	const u32 nWeights = readInt();
	// Two numbers per weight: a vertex number and a strength.
	if (!plausibleCount(nWeights, 2))
	{
		fault("Weight count larger than the x file");
		return false;
	}
	// The arrays grow as they are filled: reserving exactly per object would copy them each time.
	const u32 first = joint->Weights.size();
	for (u32 i = 0; i < nWeights; ++i)
	{
		// A weight is remembered as joint index and place in that joint's Weights rather than by
		// pointer, since the array may move as it grows. buildMesh follows these pairs to replace
		// the vertex number of the file by a buffer and a vertex within it.
		mesh.WeightJoint.pushBack(jointIndex);
		mesh.WeightNum.pushBack(joint->Weights.size());
		ISkinnedMesh::SWeight* weight = AnimatedMesh->addWeight(joint);
		weight->buffer_id = 0;
		weight->vertex_id = readInt();
	}
	// The file lists the vertex numbers first and the strengths after them, hence the second loop.
	// It starts at first because the joint may already hold weights from an earlier object.
	for (u32 i = 0; i < nWeights; ++i)
		joint->Weights[first + i].strength = readFloat();

	readMatrix(joint->GlobalInversedMatrix);
	if (!checkForOneFollowingSemicolons())
		fault("No finishing semicolon in Skin Weights found in x file");
	if (!checkForClosingBrace())
	{
		fault("No closing brace in Skin Weights found in x file");
		return false;
	}
	return true;
}

bool CXMeshFileLoader::parseDataObjectSkinMeshHeader(SXMesh& mesh)
{
	if (!readHeadOfDataObject())
	{
		fault("No opening brace in Skin Mesh header found in .x file");
		return false;
	}
	// In text, reading a number leaves P at the semicolon after it, and the next readInt skips
	// that. After the third number nothing does, so the semicolon is taken as a token below.
	mesh.MaxSkinWeightsPerVertex = static_cast<s32>(readInt());
	mesh.MaxSkinWeightsPerFace = static_cast<s32>(readInt());
	mesh.BoneCount = static_cast<s32>(readInt());
	if (!BinaryFormat)
		getNextToken(); // the ";"
	if (!checkForClosingBrace())
	{
		fault("No closing brace in skin mesh header in x file");
		return false;
	}
	return true;
}

bool CXMeshFileLoader::parseDataObjectMeshNormals(SXMesh& mesh)
{
	if (!readHeadOfDataObject())
	{
		fault("No opening brace in Mesh Normals found in x file");
		return false;
	}
	const u32 nNormals = readInt();
	if (!plausibleCount(nNormals, 3))
	{
		fault("Normal count larger than the x file");
		return false;
	}
	std::vector<core::vector3df> normals(nNormals);
	for (u32 i = 0; i < nNormals; ++i)
		readVector3(normals[i]);
	if (!checkForTwoFollowingSemicolons())
		fault("No finishing semicolon in Mesh Normals Array found in x file");

	const u32 nFNormals = readInt();
	// Faces without an entry keep the normals they have; entries beyond the faces cannot be
	// assigned and end the parse.
	if (nFNormals > mesh.IndexCountPerFace.size())
	{
		fault("More face normals than faces in x file");
		return false;
	}
	u32 triangleIndex = 0;
	for (u32 k = 0; k < nFNormals; ++k)
	{
		const u32 corners = readInt();
		// The same fan rule as in parseDataObjectMesh: a quad gives 3 * 4 - 6 = 6 indices. As 3 is
		// odd, the product modulo 2^32 matches for a single value of corners, so this test also
		// bounds the vector below.
		if (corners < 3 || 3 * corners - 6 != mesh.IndexCountPerFace[k])
		{
			fault("Not matching normal and face index count found in x file");
			return false;
		}
		std::vector<u32> polygon(corners);
		for (u32 c = 0; c < corners; ++c)
		{
			polygon[c] = readInt();
			if (polygon[c] >= nNormals)
			{
				fault("Normal index out of range in x file");
				return false;
			}
		}
		for (u32 t = 0; t + 2 < corners; ++t)
		{
			// Splits the polygon as the mesh parser did, so corner c here is corner c of the
			// triangle at triangleIndex. Normals are kept per vertex: if faces give a shared
			// vertex different normals, the last one read stays.
			const u32 corner[3] = {polygon[0], polygon[t + 1], polygon[t + 2]};
			for (u32 c = 0; c < 3; ++c)
				mesh.Vertices[mesh.Indices[triangleIndex + c]].Normal = normals[corner[c]];
			triangleIndex += 3;
		}
	}
	if (!checkForTwoFollowingSemicolons())
		fault("No finishing semicolon in Mesh Face Normals Array found in x file");
	if (!checkForClosingBrace())
	{
		fault("No closing brace in Mesh Normals found in x file");
		return false;
	}
	return true;
}

bool CXMeshFileLoader::parseDataObjectMeshTextureCoords(SXMesh& mesh)
{
	if (!readHeadOfDataObject())
	{
		fault("No opening brace in Mesh Texture Coordinates found in x file");
		return false;
	}
	// Coordinates are assigned in vertex order, one pair per vertex. A shorter list leaves the
	// remaining vertices as they were.
	const u32 nCoords = readInt();
	if (nCoords > mesh.Vertices.size())
	{
		fault("More texture coordinates than vertices in x file");
		return false;
	}
	for (u32 i = 0; i < nCoords; ++i)
		readVector2(mesh.Vertices[i].TCoords);
	if (!checkForTwoFollowingSemicolons())
		fault("No finishing semicolon in Mesh Texture Coordinates Array found in x file");
	if (!checkForClosingBrace())
	{
		fault("No closing brace in Mesh Texture Coordinates Array found in x file");
		return false;
	}
	return true;
}

bool CXMeshFileLoader::parseDataObjectMeshVertexColors(SXMesh& mesh)
{
	if (!readHeadOfDataObject())
	{
		fault("No opening brace for Mesh Vertex Colors found in x file");
		return false;
	}
	// From here on buildMesh leaves the vertex colours alone instead of filling in the diffuse
	// colour.
	mesh.HasVertexColors = true;
	const u32 nColors = readInt();
	// Five numbers each: the vertex number and four colour components.
	if (!plausibleCount(nColors, 5))
	{
		fault("Vertex colour count larger than the x file");
		return false;
	}
	for (u32 i = 0; i < nColors; ++i)
	{
		const u32 index = readInt();
		if (index >= mesh.Vertices.size())
		{
			fault("index value in parseDataObjectMeshVertexColors out of bounds");
			return false;
		}
		// In text an entry reads like "0;1.0;1.0;1.0;1.0;;,". readRGBA takes the first closing
		// semicolon and the next line the second; the comma is skipped when the next number is
		// read.
		readRGBA(mesh.Vertices[index].Color);
		checkForOneFollowingSemicolons();
	}
	if (!checkForOneFollowingSemicolons())
		fault("No finishing semicolon in Mesh Vertex Colors Array found in x file");
	if (!checkForClosingBrace())
	{
		fault("No closing brace in Mesh Texture Coordinates Array found in x file");
		return false;
	}
	return true;
}

bool CXMeshFileLoader::parseDataObjectMeshMaterialList(SXMesh& mesh)
{
	if (!readHeadOfDataObject())
	{
		fault("No opening brace in Mesh Material List found in x file");
		return false;
	}
	// This count is just a hint for reserving memory. The materials a mesh gets are those found in
	// the loop further down, up to MaxMaterials.
	const u32 nMaterials = readInt();
	if (plausibleCount(nMaterials, 1))
		mesh.Materials.reallocate(nMaterials < MaxMaterials ? nMaterials : MaxMaterials);
	const u32 nFaceIndices = readInt();
	if (!plausibleCount(nFaceIndices, 1))
	{
		fault("Material index count larger than the x file");
		return false;
	}
	// One number per face as read; a shorter list repeats its last number.
	mesh.FaceMaterialIndices.setUsed(mesh.Indices.size() / 3);
	u32 triangle = 0;
	u32 material = 0;
	// Spreads each face's number over the triangles it became: a quad with 6 indices fills two
	// entries. If the list is empty, material stays 0 throughout.
	for (u32 face = 0; face < mesh.IndexCountPerFace.size(); ++face)
	{
		if (face < nFaceIndices)
			material = readInt();
		for (u32 t = 0; t < mesh.IndexCountPerFace[face] / 3; ++t)
			mesh.FaceMaterialIndices[triangle++] = material;
	}
	// Numbers beyond the last face are read and dropped, so that parsing goes on behind the list.
	for (u32 i = mesh.IndexCountPerFace.size(); i < nFaceIndices; ++i)
		readInt();
	if (!BinaryFormat && P < End && *P == ';')
		++P;

	for (;;)
	{
		const core::stringc objectName = getNextToken();
		if (objectName.empty())
		{
			fault("Unexpected ending found in Mesh Material list in .x file.");
			return false;
		}
		if (objectName == "}")
			return true;
		// A reference such as { Name } to materials defined at the top level. Matches are added in
		// file order, because the place in mesh.Materials is the number that faces refer to.
		if (objectName == "{")
		{
			const core::stringc reference = getNextToken();
			const auto range = TemplatesByName.equal_range(reference.c_str());
			std::vector<u32> named;
			for (auto t = range.first; t != range.second; ++t)
				named.push_back(t->second);
			// The map holds equal names in no particular order; the file's order is kept.
			std::sort(named.begin(), named.end());
			for (u32 t : named)
			{
				if (mesh.Materials.size() >= MaxMaterials)
				{
					fault("Too many materials in a mesh in x file");
					return false;
				}
				mesh.Materials.pushBack(TemplateMaterials[t].Material);
			}
			// The closing brace of the reference.
			getNextToken();
		}
		else if (objectName == "Material")
		{
			if (mesh.Materials.size() >= MaxMaterials)
			{
				fault("Too many materials in a mesh in x file");
				return false;
			}
			// Added first and filled in place; parseDataObjectMaterial does not touch the array,
			// so the reference stays valid meanwhile.
			mesh.Materials.pushBack(video::SMaterial());
			if (!parseDataObjectMaterial(mesh.Materials.getLast()))
				return false;
		}
		else if (objectName == ";")
		{
		}
		else
		{
			os::log("Unknown data object in material list in x file", objectName.c_str(), LOG_WARNING);
			if (!parseUnknownDataObject())
				return false;
		}
	}
}

// Tries the path as written, then its file name next to the mesh file, and at last passes the bare
// file name to the driver. Without a driver, a file system or a name the material is left
// unchanged.
void CXMeshFileLoader::setTexture(video::SMaterial& material, u32 layer, const core::stringc& name)
{
	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : 0;
	if (!driver || !FileSystem || name.empty())
		return;
	io::path path(name.c_str());
	video::ITexture* texture = 0;
	if (FileSystem->fileExists(path))
		texture = driver->getTextureFromPath(path);
	else
	{
		const io::path filePart = FileSystem->getNamePart(path);
		const io::path beside = FilePath + filePart;
		texture = driver->getTextureFromPath(FileSystem->fileExists(beside) ? beside : filePart);
	}
	material.setTexture(layer, texture);
}

bool CXMeshFileLoader::parseDataObjectMaterial(video::SMaterial& material)
{
	if (!readHeadOfDataObject())
	{
		fault("No opening brace in Mesh Material found in .x file");
		return false;
	}
	// Colours end in two semicolons in text: the colour reader takes the first and the check after
	// it the second. The check does no harm if there is just one.
	readRGBA(material.Diffuse);
	checkForOneFollowingSemicolons();
	material.Shininess = readFloat();
	readRGB(material.Specular);
	checkForOneFollowingSemicolons();
	readRGB(material.Emissive);
	checkForOneFollowingSemicolons();

	// The layer for the next TextureFilename: the first fills layer 0, the second fills layer 1
	// and makes the material a light map. Names past MaterialMaxTextures are read but not used.
	u32 textureLayer = 0;
	for (;;)
	{
		const core::stringc objectName = getNextToken();
		if (objectName.empty())
		{
			fault("Unexpected ending found in Mesh Material in .x file.");
			return false;
		}
		if (objectName == "}")
			return true;
		if (objectName.equalsIgnoreCase("TextureFilename"))
		{
			core::stringc name;
			if (!parseDataObjectTextureFilename(name))
				return false;
			if (textureLayer < video::MaterialMaxTextures)
			{
				setTexture(material, textureLayer, name);
				if (textureLayer == 1)
					material.Type = video::MaterialType::Lightmap;
				++textureLayer;
			}
		}
		else if (objectName.equalsIgnoreCase("NormalmapFilename"))
		{
			core::stringc name;
			if (!parseDataObjectTextureFilename(name))
				return false;
			// The normal map goes to layer 1. If layer 0 is already filled, the counter moves on
			// to 2, so a following texture neither replaces it nor turns the material into a light
			// map.
			setTexture(material, 1, name);
			if (textureLayer == 1)
				++textureLayer;
		}
		else
		{
			os::log("Unknown data object in material in .x file", objectName.c_str(), LOG_WARNING);
			if (!parseUnknownDataObject())
				return false;
		}
	}
}

bool CXMeshFileLoader::parseDataObjectTextureFilename(core::stringc& texturename)
{
	if (!readHeadOfDataObject())
	{
		fault("No opening brace in Texture filename found in x file");
		return false;
	}
	if (!getNextTokenAsString(texturename))
	{
		fault("Unknown syntax while reading texture filename string in x file");
		return false;
	}
	if (!checkForClosingBrace())
	{
		fault("No closing brace in Texture filename found in x file");
		return false;
	}
	return true;
}

bool CXMeshFileLoader::parseDataObjectDeclData(SXMesh& mesh)
{
	// In text no head is read here: the first readInt skips to the next number and so passes over
	// the brace. The binary reader has no such skipping and needs the brace taken as a token.
	if (BinaryFormat && !readHeadOfDataObject())
	{
		fault("No opening brace in DeclData found in x file");
		return false;
	}
	const u32 elementCount = readInt();
	// Four numbers per element: type, method, usage and usage index.
	if (!plausibleCount(elementCount, 4))
	{
		fault("DeclData element count larger than the x file");
		return false;
	}
	// Offsets are bytes from the start of a vertex, and -1 means not declared. A position of type
	// 2, a normal of type 2 and coordinates of type 1 in this order give offsets 0, 12 and 24 and
	// a size of 32.
	s32 normalOffset = -1, normalType = -1, tc1Offset = -1, tc1Type = -1, tc2Offset = -1, tc2Type = -1;
	u32 size = 0;
	for (u32 j = 0; j < elementCount; ++j)
	{
		const u32 type = readInt();
		readInt(); // method
		const u32 usage = readInt();
		const u32 usageIndex = readInt();
		if (usage == 3)
		{
			normalOffset = static_cast<s32>(size);
			normalType = static_cast<s32>(type);
		}
		else if (usage == 5 && usageIndex < 2)
		{
			(usageIndex == 0 ? tc1Offset : tc2Offset) = static_cast<s32>(size);
			(usageIndex == 0 ? tc1Type : tc2Type) = static_cast<s32>(type);
		}
		// Adds the element's bytes after its offset was noted above, so size is the offset of the
		// next element. Types above 16 take no space.
		switch (type)
		{
		case 1: case 7: case 10: case 12: case 16:
			size += 8;
			break;
		case 2:
			size += 12;
			break;
		case 3:
			size += 16;
			break;
		default:
			if (type <= 16)
				size += 4;
			break;
		}
		// Tested within the loop, so size cannot overflow however many elements are declared.
		if (size > 1024)
		{
			fault("DeclData vertex too large in x file");
			return false;
		}
	}
	const u32 dataCount = readInt();
	if (!plausibleCount(dataCount, 1))
	{
		fault("DeclData word count larger than the x file");
		return false;
	}
	std::vector<u32> data(dataCount);
	for (u32 j = 0; j < dataCount; ++j)
		data[j] = readInt();
	if (!checkForOneFollowingSemicolons())
		fault("No finishing semicolon in DeclData found.");
	if (!checkForClosingBrace())
	{
		fault("No closing brace in DeclData.");
		return false;
	}
	// Sizes are in bytes and the data in 32-bit words: 100 vertices of 32 bytes need 3,200 bytes,
	// so 800 words. The product is taken in 64 bits to avoid overflow, and the loop below relies
	// on this test for its reads.
	if (static_cast<u64>(size) * mesh.Vertices.size() > static_cast<u64>(dataCount) * 4)
	{
		fault("DeclData holds less than its vertices need in x file");
		return false;
	}
	const u8* bytes = reinterpret_cast<const u8*>(data.data());
	// Copies the bits instead of casting the pointer, which keeps clear of the aliasing rules and
	// of alignment.
	auto floatAt = [&](u64 offset) {
		f32 v;
		std::memcpy(&v, bytes + offset, 4);
		return finite(v);
	};
	for (u32 j = 0; j < mesh.Vertices.size(); ++j)
	{
		const u64 base = static_cast<u64>(j) * size;
		// Only the formats used here are accepted: type 2 is read as three floats for the normal
		// and type 1 as two floats for coordinates. Elements of other types merely count towards
		// the vertex size.
		if (normalType == 2)
			mesh.Vertices[j].Normal.set(floatAt(base + normalOffset), floatAt(base + normalOffset + 4),
				floatAt(base + normalOffset + 8));
		if (tc1Type == 1)
			mesh.Vertices[j].TCoords.set(floatAt(base + tc1Offset), floatAt(base + tc1Offset + 4));
		if (tc2Type == 1)
			mesh.TCoords2.pushBack(core::vector2df(floatAt(base + tc2Offset), floatAt(base + tc2Offset + 4)));
	}
	return true;
}

bool CXMeshFileLoader::parseDataObjectFVFData(SXMesh& mesh)
{
	if (!readHeadOfDataObject())
	{
		fault("No starting brace in FVFData found.");
		return false;
	}
	const u32 fvf = readInt();
	const u32 dataCount = readInt();
	if (!plausibleCount(dataCount, 1))
	{
		fault("FVFData word count larger than the x file");
		return false;
	}
	std::vector<u32> data(dataCount);
	for (u32 j = 0; j < dataCount; ++j)
		data[j] = readInt();
	if (fvf & 0x102)
	{
		// Bits 8 to 11 hold the number of coordinate sets, and a set is two words: 0x102 gives one
		// set, so a step of 2. The test below compares words with words.
		const u32 step = ((fvf >> 8) & 15) * 2;
		if (step == 0 || static_cast<u64>(step) * mesh.Vertices.size() > dataCount)
		{
			fault("FVFData holds less than its vertices need in x file");
			return false;
		}
		for (u32 j = 0; j < mesh.Vertices.size(); ++j)
		{
			f32 uv[2];
			// Takes the first pair of the vertex's step words and keeps it as second coordinates;
			// further sets are passed over.
			std::memcpy(uv, &data[static_cast<size_t>(j) * step], 8);
			mesh.TCoords2.pushBack(core::vector2df(finite(uv[0]), finite(uv[1])));
		}
	}
	if (!checkForOneFollowingSemicolons())
		fault("No finishing semicolon in FVFData found.");
	if (!checkForClosingBrace())
	{
		fault("No closing brace in FVFData found in x file");
		return false;
	}
	return true;
}

// ---------------------------------------------------------------- animation

bool CXMeshFileLoader::parseDataObjectAnimationSet()
{
	core::stringc name;
	if (!readHeadOfDataObject(&name))
	{
		fault("No opening brace in Animation Set found in x file");
		return false;
	}
	os::log("Reading animationset ", name.c_str(), LOG_DEBUG);
	// Animations are read one by one; other objects in the set are skipped with a warning.
	for (;;)
	{
		const core::stringc objectName = getNextToken();
		if (objectName.empty())
		{
			fault("Unexpected ending found in Animation set in x file.");
			return false;
		}
		if (objectName == "}")
			return true;
		if (objectName == "Animation")
		{
			if (!parseDataObjectAnimation())
				return false;
		}
		else
		{
			os::log("Unknown data object in animation set in x file", objectName.c_str(), LOG_WARNING);
			if (!parseUnknownDataObject())
				return false;
		}
	}
}

bool CXMeshFileLoader::parseDataObjectAnimation()
{
	if (!readHeadOfDataObject())
	{
		fault("No opening brace in Animation found in x file");
		return false;
	}
	// Keys are gathered first: the joint's name may come after them.
	ISkinnedMesh::SJoint keys;
	// Filled by a { Name } object, which may stand before or after the keys. If there are several,
	// the last one counts.
	core::stringc frameName;
	for (;;)
	{
		const core::stringc objectName = getNextToken();
		if (objectName.empty())
		{
			fault("Unexpected ending found in Animation in x file.");
			return false;
		}
		if (objectName == "}")
			break;
		if (objectName == "AnimationKey")
		{
			if (!parseDataObjectAnimationKey(&keys))
				return false;
		}
		else if (objectName == "AnimationOptions")
		{
			if (!parseUnknownDataObject())
				return false;
		}
		else if (objectName == "{")
		{
			// A reference to the animated frame: the brace is already read, so the name and the
			// closing brace follow.
			frameName = getNextToken();
			if (!checkForClosingBrace())
			{
				fault("Unexpected ending found in Animation in x file.");
				return false;
			}
		}
		else
		{
			os::log("Unknown data object in animation in x file", objectName.c_str(), LOG_WARNING);
			if (!parseUnknownDataObject())
				return false;
		}
	}
	// Keys without a joint are dropped, but the object was read to its end, so the parse
	// continues.
	if (frameName.empty())
	{
		os::log("joint name was never given", LOG_WARNING);
		return true;
	}
	// An animation may come before the frame it moves; the joint is then made as a root and
	// adopted when the frame is read.
	ISkinnedMesh::SJoint* joint = jointByName(frameName, true);
	for (const auto& k : keys.PositionKeys)
		*AnimatedMesh->addPositionKey(joint) = k;
	for (const auto& k : keys.ScaleKeys)
		*AnimatedMesh->addScaleKey(joint) = k;
	for (const auto& k : keys.RotationKeys)
		*AnimatedMesh->addRotationKey(joint) = k;
	return true;
}

bool CXMeshFileLoader::parseDataObjectAnimationKey(ISkinnedMesh::SJoint* joint)
{
	if (!readHeadOfDataObject())
	{
		fault("No opening brace in Animation Key found in x file");
		return false;
	}
	// Type 0 holds rotations, 1 scales, 2 positions, and 3 and 4 matrices.
	const u32 keyType = readInt();
	if (keyType > 4)
	{
		fault("Unknown key type found in Animation Key in x file");
		return false;
	}
	const u32 numberOfKeys = readInt();
	// The shortest key has five numbers: the frame, the value count and three values.
	if (!plausibleCount(numberOfKeys, 5))
	{
		fault("Key count larger than the x file");
		return false;
	}
	if (numberOfKeys == 0)
		checkForOneFollowingSemicolons();
	for (u32 i = 0; i < numberOfKeys; ++i)
	{
		const f32 frame = static_cast<f32>(readInt());
		const u32 count = readInt();
		switch (keyType)
		{
		case 0:
		{
			if (count != 4)
			{
				fault("Expected 4 numbers in animation key in x file");
				return false;
			}
			// The file stores w first, while set takes it last. Negating all four components
			// leaves the rotation the same, since q and -q describe one rotation.
			const f32 w = readFloat();
			const f32 x = readFloat();
			const f32 y = readFloat();
			const f32 z = readFloat();
			ISkinnedMesh::SRotationKey key;
			key.frame = frame;
			key.rotation.set(-x, -y, -z, -w);
			key.rotation.normalize();
			joint->RotationKeys.pushBack(key);
			if (!checkForTwoFollowingSemicolons())
				fault("No finishing semicolon after quaternion animation key in x file");
			break;
		}
		case 1:
		case 2:
		{
			if (count != 3)
			{
				fault("Expected 3 numbers in animation key in x file");
				return false;
			}
			core::vector3df vector;
			// In text a key ends in ";;,": the check below takes the semicolons, and the comma is
			// skipped by the next readInt.
			readVector3(vector);
			if (!checkForTwoFollowingSemicolons())
				fault("No finishing semicolon after vector animation key in x file");
			if (keyType == 1)
				joint->ScaleKeys.pushBack({frame, vector});
			else
				joint->PositionKeys.pushBack({frame, vector});
			break;
		}
		default:
		{
			if (count != 16)
			{
				fault("Expected 16 numbers in animation key in x file");
				return false;
			}
			// Left uninitialised because readMatrix sets all 16 elements.
			core::matrix4 mat(core::matrix4::EM4CONST_NOTHING);
			readMatrix(mat);
			if (!checkForOneFollowingSemicolons())
				fault("No finishing semicolon after matrix animation key in x file");
			// One matrix becomes a rotation key and a position key for the same frame. No scale
			// key is made from it.
			ISkinnedMesh::SRotationKey key;
			key.frame = frame;
			key.rotation = rotationOf(mat.getTransposed());
			joint->RotationKeys.pushBack(key);
			joint->PositionKeys.pushBack({frame, mat.getTranslation()});
			break;
		}
		}
	}
	if (!checkForOneFollowingSemicolons() && P > Buffer.data())
		--P;
	if (!checkForClosingBrace())
	{
		fault("No closing brace in animation key in x file");
		return false;
	}
	return true;
}

// Skips an object whose keyword has been read: first any name up to the opening brace, then
// everything to the brace that matches it. For "{ a { b } c }" the counter goes 1, 2, 1, 0. False
// means that the data ended first.
bool CXMeshFileLoader::parseUnknownDataObject()
{
	for (;;)
	{
		const core::stringc t = getNextToken();
		if (t.empty())
			return false;
		if (t == "{")
			break;
	}
	u32 counter = 1;
	while (counter)
	{
		const core::stringc t = getNextToken();
		if (t.empty())
			return false;
		if (t == "{")
			++counter;
		else if (t == "}")
			--counter;
	}
	return true;
}

// ---------------------------------------------------------------- building

void CXMeshFileLoader::buildMeshes()
{
	// Runs after the whole file is parsed, as frames, weights and materials may refer to each
	// other in various orders.
	for (SXMesh* mesh : Meshes)
		buildMesh(*mesh);
}

bool CXMeshFileLoader::buildMesh(SXMesh& mesh)
{
	// One buffer is made per material, so at least one material is needed; a plain grey one stands
	// in if the file gives none.
	if (mesh.Materials.empty())
	{
		video::SMaterial m;
		m.Diffuse = video::SColor(0xFF777777);
		m.Specular = video::SColor(0xFF777777);
		m.Emissive = video::SColor(0xFF000000);
		m.Shininess = 0.f;
		mesh.Materials.pushBack(m);
	}
	const u32 triangles = mesh.Indices.size() / 3;
	// Material numbers: one per triangle, and only of materials that exist.
	if (mesh.FaceMaterialIndices.size() != triangles)
	{
		// Triangles that were not given a number use material 0.
		const u32 had = mesh.FaceMaterialIndices.size();
		mesh.FaceMaterialIndices.setUsed(triangles);
		for (u32 i = had; i < triangles; ++i)
			mesh.FaceMaterialIndices[i] = 0;
	}
	bool badMaterial = false;
	for (u32 i = 0; i < triangles; ++i)
		if (mesh.FaceMaterialIndices[i] >= mesh.Materials.size())
		{
			mesh.FaceMaterialIndices[i] = 0;
			badMaterial = true;
		}
	if (badMaterial)
		os::log("X loader: material number out of range, the first material used", LOG_WARNING);

	// Each vertex goes to the buffer of the material of its triangles; a vertex shared by triangles of
	// several materials gets one copy per further material.
	const u32 readVertices = mesh.Vertices.size();
	// The material, and so the buffer, that owns each vertex; -1 means no triangle uses it. The
	// list grows along with mesh.Vertices when copies are added.
	std::vector<s32> bufferOf(readVertices, -1);
	std::map<std::pair<u32, u32>, u32> copies;
	bool warned = false;
	for (u32 t = 0; t < triangles; ++t)
	{
		const u32 material = mesh.FaceMaterialIndices[t];
		for (u32 c = 0; c < 3; ++c)
		{
			// A reference into Indices, so assigning v redirects this corner to the copy.
			u32& v = mesh.Indices[3 * t + c];
			if (bufferOf[v] == -1)
				bufferOf[v] = static_cast<s32>(material);
			else if (bufferOf[v] != static_cast<s32>(material))
			{
				// Say vertex 5 is used with material 0 and then with 2: a copy is added for 2, and
				// later triangles of material 2 that name vertex 5 find the same copy here.
				auto found = copies.find({v, material});
				if (found != copies.end())
					v = found->second;
				else
				{
					if (!warned)
					{
						os::log("X loader", "Duplicated vertex, animation might be corrupted.", LOG_WARNING);
						warned = true;
					}
					const u32 copy = mesh.Vertices.size();
					mesh.Vertices.pushBack(mesh.Vertices[v]);
					bufferOf.push_back(static_cast<s32>(material));
					// Recorded under the old vertex number, so this has to come before v is
					// changed. Skin weights keep pointing at the original vertex, which is why the
					// warning above speaks of animation.
					copies[{v, material}] = copy;
					v = copy;
				}
			}
		}
	}
	// Without vertex colours a vertex takes the diffuse colour of its material; after the copies
	// above, so that a vertex shared by two materials shows each one's colour in its buffer.
	if (!mesh.HasVertexColors)
		for (u32 t = 0; t < triangles; ++t)
			for (u32 c = 0; c < 3; ++c)
				mesh.Vertices[mesh.Indices[3 * t + c]].Color = mesh.Materials[mesh.FaceMaterialIndices[t]].Diffuse;

	// Counted before the first buffer is created, so a mesh that is refused leaves no half-filled
	// buffers behind. 65,536 vertices are still allowed, as the highest index is then 65,535.
	std::vector<u32> perBuffer(mesh.Materials.size(), 0);
	for (s32 b : bufferOf)
		if (b >= 0 && ++perBuffer[static_cast<size_t>(b)] > MaxBufferVertices)
		{
			os::log("X loader: a material has more vertices than one buffer holds", LOG_WARNING);
			return false;
		}

	// The number of buffers that earlier meshes made. Buffer b0 + i belongs to material i of this
	// mesh, even if no triangle uses it; the weights below depend on this.
	const u32 b0 = AnimatedMesh->getMeshBuffers().size();
	for (u32 i = 0; i < mesh.Materials.size(); ++i)
	{
		SSkinMeshBuffer* buffer = AnimatedMesh->addMeshBuffer();
		buffer->Material = mesh.Materials[i];
		mesh.Buffers.pushBack(buffer);
		// A mesh without skin weights moves rigidly with the joint of its frame. The index stored
		// is that of the buffer just added.
		if (!mesh.HasSkinning && mesh.AttachedJointID >= 0 &&
			static_cast<u32>(mesh.AttachedJointID) < AnimatedMesh->getAllJoints().size())
			AnimatedMesh->getAllJoints()[static_cast<u32>(mesh.AttachedJointID)]->AttachedMeshes.pushBack(
				AnimatedMesh->getMeshBuffers().size() - 1);
	}

	// Where each vertex ends up within its buffer; filled while copying and used for both the
	// indices and the weights.
	std::vector<u32> position(mesh.Vertices.size(), 0);
	if (triangles)
	{
		const bool twoCoords = !mesh.TCoords2.empty();
		// The vertex type is chosen for the mesh as a whole, before vertices are added, since the
		// loop below fills just one of the two arrays.
		if (twoCoords)
			for (SSkinMeshBuffer* buffer : mesh.Buffers)
				buffer->convertTo2TCoords();
		for (u32 v = 0; v < mesh.Vertices.size(); ++v)
		{
			if (bufferOf[v] < 0)
				continue;
			SSkinMeshBuffer* buffer = mesh.Buffers[static_cast<u32>(bufferOf[v])];
			const video::S3DVertex& x = mesh.Vertices[v];
			if (twoCoords)
			{
				position[v] = buffer->Vertices_2TCoords.size();
				// A vertex beyond the end of the second list repeats its first coordinates.
				const core::vector2df t2 = v < mesh.TCoords2.size() ? mesh.TCoords2[v] : x.TCoords;
				buffer->Vertices_2TCoords.pushBack(video::S3DVertex2TCoords(x.Pos, x.Normal, x.Color, x.TCoords, t2));
			}
			else
			{
				position[v] = buffer->Vertices_Standard.size();
				buffer->Vertices_Standard.pushBack(x);
			}
		}
		for (u32 t = 0; t < triangles; ++t)
		{
			// The copies made above guarantee that the three corners lie in this triangle's
			// buffer, and the count check that each position fits 16 bits.
			SSkinMeshBuffer* buffer = mesh.Buffers[mesh.FaceMaterialIndices[t]];
			for (u32 c = 0; c < 3; ++c)
				buffer->Indices.pushBack(static_cast<u16>(position[mesh.Indices[3 * t + c]]));
		}
	}

	core::array<ISkinnedMesh::SJoint*>& joints = AnimatedMesh->getAllJoints();
	for (u32 i = 0; i < mesh.WeightJoint.size(); ++i)
	{
		// Turns the vertex number of the file into a buffer and a position in it. This must wait
		// until position is filled.
		ISkinnedMesh::SWeight& w = joints[mesh.WeightJoint[i]]->Weights[mesh.WeightNum[i]];
		u32 v = w.vertex_id;
		// Compared with the number of vertices read, not with the grown array, so a weight cannot
		// name a copy.
		if (v >= readVertices)
		{
			os::log("X loader: Weight id out of range", LOG_WARNING);
			v = 0;
			w.strength = 0.f;
		}
		if (v >= readVertices || bufferOf[v] < 0)
		{
			// A vertex no triangle uses is in no buffer: the weight moves nothing.
			w.strength = 0.f;
			w.buffer_id = static_cast<u16>(b0);
			w.vertex_id = 0;
			continue;
		}
		w.vertex_id = position[v];
		w.buffer_id = static_cast<u16>(b0 + static_cast<u32>(bufferOf[v]));
	}
	return true;
}

// ---------------------------------------------------------------- tokens

bool CXMeshFileLoader::plausibleCount(u32 count, u32 numbersEach) const
{
	// A number takes at least two bytes in the text form (digit and separator), four in binary.
	const u64 left = static_cast<u64>(End - P);
	// The + 1 allows for a last number without a separator: "1 2 3" has 5 bytes and (5 + 1) / 2 =
	// 3 numbers. Binary data needs more per number, so there the bound is looser. The product is
	// 64-bit and cannot wrap.
	return static_cast<u64>(count) * numbersEach <= (left + 1) / 2;
}

// Little-endian, whatever the host. With too few bytes left, P moves to End and the result is 0,
// which getNextTokenBinary turns into the empty token that ends the parse.
u16 CXMeshFileLoader::readBinWord()
{
	if (End - P < 2)
	{
		P = End;
		return 0;
	}
	const u8* q = reinterpret_cast<const u8*>(P);
	P += 2;
	return static_cast<u16>(q[0] | q[1] << 8);
}

// Like readBinWord, but four bytes; a value cut off by the end of the data reads as 0.
u32 CXMeshFileLoader::readBinDWord()
{
	if (End - P < 4)
	{
		P = End;
		return 0;
	}
	const u8* q = reinterpret_cast<const u8*>(P);
	P += 4;
	return static_cast<u32>(q[0]) | static_cast<u32>(q[1]) << 8 | static_cast<u32>(q[2]) << 16 |
		static_cast<u32>(q[3]) << 24;
}

core::stringc CXMeshFileLoader::getNextToken()
{
	return BinaryFormat ? getNextTokenBinary() : getNextTokenText();
}

// Turns a binary token code into the text the parsers compare with, so they work on both forms.
// Numbers met here are stepped over and reported by a placeholder; the parsers fetch the ones they
// want with readInt and readFloat.
core::stringc CXMeshFileLoader::getNextTokenBinary()
{
	const u16 code = readBinWord();
	// Compares with the bytes left before moving, so that P does not pass End for a huge length.
	auto skip = [this](u64 n) { P = static_cast<u64>(End - P) < n ? End : P + n; };
	switch (code)
	{
	case 1:
	case 2:
	{
		const u32 len = readBinDWord();
		// The length is cut to the bytes left. A code 2 token is followed by two more bytes, which
		// are skipped.
		const u64 n = static_cast<u64>(End - P) < len ? static_cast<u64>(End - P) : len;
		core::stringc s(P, static_cast<u32>(n));
		P += n;
		if (code == 2)
			skip(2);
		return s;
	}
	case 3:
		skip(4);
		return "<integer>";
	case 5:
		skip(16);
		return "<guid>";
	case 6:
		// Widened to 64 bits first, since a 32-bit product could wrap to a small skip.
		skip(static_cast<u64>(readBinDWord()) * 4);
		return "<int_list>";
	case 7:
		skip(static_cast<u64>(readBinDWord()) * static_cast<u64>(FloatSize));
		return "<flt_list>";
	case 10: return "{";
	case 11: return "}";
	case 12: return "(";
	case 13: return ")";
	case 14: return "[";
	case 15: return "]";
	case 16: return "<";
	case 17: return ">";
	case 18: return ".";
	case 19: return ",";
	case 20: return ";";
	case 31: return "template";
	case 40: return "WORD";
	case 41: return "DWORD";
	case 42: return "FLOAT";
	case 43: return "DOUBLE";
	case 44: return "CHAR";
	case 45: return "UCHAR";
	case 46: return "SWORD";
	case 47: return "SDWORD";
	case 48: return "void";
	case 49: return "string";
	case 50: return "unicode";
	case 51: return "cstring";
	case 52: return "array";
	// An unknown code gives the empty token, which callers treat as the end of the data.
	default: return "";
	}
}

// Separators are tokens of their own, and other text runs up to a space or separator: "Frame
// Root{" gives "Frame", "Root" and "{". A token has at least one character, so P moves on; the
// empty token means the end.
core::stringc CXMeshFileLoader::getNextTokenText()
{
	findNextNoneWhiteSpace();
	if (P >= End)
		return "";
	if (*P == ';' || *P == '}' || *P == '{' || *P == ',')
		return core::stringc(P++, 1);
	const c8* start = P;
	while (P < End && !isSpace(*P) && *P != ';' && *P != '}' && *P != '{' && *P != ',')
		++P;
	return core::stringc(start, static_cast<u32>(P - start));
}

// Loops because a comment may be followed by more space or another comment. Comments start with
// "#" or "//" and run to the end of the line.
void CXMeshFileLoader::findNextNoneWhiteSpace()
{
	if (BinaryFormat)
		return;
	for (;;)
	{
		while (P < End && isSpace(*P))
		{
			if (*P == '\n')
				++Line;
			++P;
		}
		if (P >= End)
			return;
		if (*P == '#' || (*P == '/' && End - P > 1 && P[1] == '/'))
			readUntilEndOfLine();
		else
			return;
	}
}

// Skips to a digit, '-' or '.', and so passes over semicolons, commas and other text; the number
// readers need no separate handling of separators. Comments are skipped as a whole, as digits in
// them would otherwise be taken for data.
void CXMeshFileLoader::findNextNoneWhiteSpaceNumber()
{
	if (BinaryFormat)
		return;
	while (P < End && *P != '-' && *P != '.' && !(*P >= '0' && *P <= '9'))
	{
		if (*P == '#' || (*P == '/' && End - P > 1 && P[1] == '/'))
			readUntilEndOfLine();
		else
			++P;
	}
}

void CXMeshFileLoader::readUntilEndOfLine()
{
	if (BinaryFormat)
		return;
	while (P < End)
	{
		const c8 c = *P++;
		if (c == '\n' || c == '\r')
		{
			++Line;
			return;
		}
	}
}

// Accepts "{" or a name and "{". outname is set when a token stands before the brace and is left
// untouched for an unnamed object, so callers start with an empty string.
bool CXMeshFileLoader::readHeadOfDataObject(core::stringc* outname)
{
	core::stringc nameOrBrace = getNextToken();
	if (nameOrBrace != "{")
	{
		if (outname)
			*outname = nameOrBrace;
		if (getNextToken() != "{")
			return false;
	}
	return true;
}

bool CXMeshFileLoader::checkForClosingBrace()
{
	return getNextToken() == "}";
}

// Binary data has no such separators to check, hence true. In text a token other than ";" is
// undone by stepping back one character, which restores a "}" or "{" for the next check.
bool CXMeshFileLoader::checkForOneFollowingSemicolons()
{
	if (BinaryFormat)
		return true;
	if (getNextToken() == ";")
		return true;
	if (P > Buffer.data())
		--P;
	return false;
}

// As above for two semicolons. If just the second is missing, the first stays consumed.
bool CXMeshFileLoader::checkForTwoFollowingSemicolons()
{
	if (BinaryFormat)
		return true;
	for (u32 k = 0; k < 2; ++k)
		if (getNextToken() != ";")
		{
			if (P > Buffer.data())
				--P;
			return false;
		}
	return true;
}

// Reads a quoted string in text, which may contain spaces and must be followed directly by a
// semicolon. In binary the next token is taken as it is.
bool CXMeshFileLoader::getNextTokenAsString(core::stringc& out)
{
	if (BinaryFormat)
	{
		out = getNextToken();
		return true;
	}
	findNextNoneWhiteSpace();
	if (P >= End || *P != '"')
		return false;
	++P;
	const c8* start = P;
	while (P < End && *P != '"')
		++P;
	if (P >= End)
		return false;
	out = core::stringc(start, static_cast<u32>(P - start));
	++P;
	if (P >= End || *P != ';')
		return false;
	++P;
	return true;
}

// Binary numbers come singly or in lists. BinaryNumCount holds what is left of the current list
// across calls: with a list of 3 the first call reads the code, the length and a value, and the
// next two calls just a value. readFloat shares the counter.
u32 CXMeshFileLoader::readInt()
{
	if (BinaryFormat)
	{
		if (!BinaryNumCount)
		{
			const u16 code = readBinWord();
			BinaryNumCount = code == 6 ? readBinDWord() : 1;
			// An empty list yields 0 and leaves the counter at 0, so the next call reads a new
			// code.
			if (!BinaryNumCount)
				return 0;
		}
		--BinaryNumCount;
		return readBinDWord();
	}
	findNextNoneWhiteSpaceNumber();
	if (P >= End)
		return 0;
	// The parser stops at the buffer's end: the copy is bounded and zero-terminated.
	c8 text[32];
	const u32 n = static_cast<u32>(End - P) < 31 ? static_cast<u32>(End - P) : 31;
	std::memcpy(text, P, n);
	text[n] = 0;
	const c8* stop = text;
	const s32 value = core::parseSigned(text, &stop);
	// Moves at least one character on, so a lone '-' cannot hold the parser in place.
	P += stop > text ? stop - text : 1;
	// Digits past what the copy held belong to the same number.
	while (P < End && *P >= '0' && *P <= '9')
		++P;
	// A negative number becomes a large unsigned one, -1 giving 4,294,967,295, which the callers'
	// count and range checks then refuse.
	return static_cast<u32>(value);
}

// Like readInt, with code 7 for lists. The width in binary form follows the header: 8-byte values
// are narrowed to f32. At the end of the data the result is 0.
f32 CXMeshFileLoader::readFloat()
{
	if (BinaryFormat)
	{
		if (!BinaryNumCount)
		{
			const u16 code = readBinWord();
			BinaryNumCount = code == 7 ? readBinDWord() : 1;
			if (!BinaryNumCount)
				return 0.f;
		}
		--BinaryNumCount;
		if (FloatSize == 8)
		{
			if (End - P < 8)
			{
				P = End;
				return 0.f;
			}
			f64 d;
			std::memcpy(&d, P, 8);
			P += 8;
			return finite(static_cast<f32>(d));
		}
		const u32 bits = readBinDWord();
		f32 f;
		std::memcpy(&f, &bits, 4);
		return finite(f);
	}
	findNextNoneWhiteSpaceNumber();
	if (P >= End)
		return 0.f;
	// Bounded and zero-terminated for parseFloat, since Buffer itself has no end mark.
	c8 text[64];
	const u32 n = static_cast<u32>(End - P) < 63 ? static_cast<u32>(End - P) : 63;
	std::memcpy(text, P, n);
	text[n] = 0;
	f32 value = 0.f;
	const c8* stop = core::parseFloat(text, value);
	P += stop > text ? stop - text : 1;
	// Skips digits and exponent letters that parseFloat left over, so they are not read as a
	// further number.
	while (P < End && ((*P >= '0' && *P <= '9') || *P == 'e' || *P == 'E'))
		++P;
	return finite(value);
}

bool CXMeshFileLoader::readVector2(core::vector2df& vec)
{
	vec.X = readFloat();
	vec.Y = readFloat();
	return true;
}

bool CXMeshFileLoader::readVector3(core::vector3df& vec)
{
	vec.X = readFloat();
	vec.Y = readFloat();
	vec.Z = readFloat();
	return true;
}

// Fills the elements in file order and takes one semicolon after them; callers check for the
// second.
bool CXMeshFileLoader::readMatrix(core::matrix4& mat)
{
	for (u32 i = 0; i < 16; ++i)
		mat[i] = readFloat();
	return checkForOneFollowingSemicolons();
}

// Components are read in separate statements to fix their order. One closing semicolon is taken
// here as well.
bool CXMeshFileLoader::readRGB(video::SColor& color)
{
	video::SColorf c;
	c.r = readFloat();
	c.g = readFloat();
	c.b = readFloat();
	color = c.toSColor();
	return checkForOneFollowingSemicolons();
}

bool CXMeshFileLoader::readRGBA(video::SColor& color)
{
	video::SColorf c;
	c.r = readFloat();
	c.g = readFloat();
	c.b = readFloat();
	c.a = readFloat();
	color = c.toSColor();
	return checkForOneFollowingSemicolons();
}

} // end namespace scene
} // end namespace qel
