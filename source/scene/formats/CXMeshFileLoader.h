// Reader of DirectX X files (text and binary, 32- or 64-bit floats) into skinned meshes.
#ifndef QEL_C_X_MESH_FILE_LOADER_H_INCLUDED
#define QEL_C_X_MESH_FILE_LOADER_H_INCLUDED

#include "scene/IMeshLoader.h"
#include "scene/ISkinnedMesh.h"
#include "video/S3DVertex.h"
#include "video/SMaterial.h"
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace qel
{
namespace io
{
class IFileSystem;
}
namespace scene
{
class CSkinnedMesh;
class ISceneManager;

//! Frames become joints, meshes become one buffer per material, skin weights joint weights, and
//! animation keys the joints' keys. The whole file is read into memory and parsed by recursive
//! descent; every count is checked against what is left of the file before it is used.
class CXMeshFileLoader : public IMeshLoader
{
public:
	CXMeshFileLoader(ISceneManager* smgr, io::IFileSystem* fs);

	//! True for names whose extension is "x" in any case.
	bool isALoadableFileExtension(const io::path& filename) const override;

	//! The finished skinned mesh, or null with a log line for a file that is not an X file.
	IAnimatedMesh* createMesh(io::IReadFile* file) override;

	//! One Mesh data object as read.
	struct SXMesh
	{
		s32 MaxSkinWeightsPerVertex = 0;
		s32 MaxSkinWeightsPerFace = 0;
		s32 BoneCount = 0;
		//! Per face as read: three times its triangle count.
		core::array<u32> IndexCountPerFace;
		core::array<SSkinMeshBuffer*> Buffers;
		core::array<video::S3DVertex> Vertices;
		core::array<core::vector2df> TCoords2;
		core::array<u32> Indices;
		core::array<u32> FaceMaterialIndices;
		core::array<video::SMaterial> Materials;
		core::array<u32> WeightJoint;
		core::array<u32> WeightNum;
		s32 AttachedJointID = -1;
		bool HasSkinning = false;
		bool HasVertexColors = false;
	};

	struct SXTemplateMaterial
	{
		core::stringc Name;
		video::SMaterial Material;
	};

private:
	bool load(io::IReadFile* file);
	bool readFileIntoMemory(io::IReadFile* file);
	bool parseFile();
	bool parseDataObject();
	bool parseDataObjectTemplate();
	bool parseDataObjectFrame(ISkinnedMesh::SJoint* parent, u32 depth);
	bool parseDataObjectTransformationMatrix(core::matrix4& mat);
	bool parseDataObjectMesh(SXMesh& mesh);
	bool parseDataObjectSkinWeights(SXMesh& mesh);
	bool parseDataObjectSkinMeshHeader(SXMesh& mesh);
	bool parseDataObjectMeshNormals(SXMesh& mesh);
	bool parseDataObjectMeshTextureCoords(SXMesh& mesh);
	bool parseDataObjectMeshVertexColors(SXMesh& mesh);
	bool parseDataObjectMeshMaterialList(SXMesh& mesh);
	bool parseDataObjectMaterial(video::SMaterial& material);
	bool parseDataObjectDeclData(SXMesh& mesh);
	bool parseDataObjectFVFData(SXMesh& mesh);
	bool parseDataObjectAnimationSet();
	bool parseDataObjectAnimation();
	bool parseDataObjectAnimationKey(ISkinnedMesh::SJoint* joint);
	bool parseDataObjectTextureFilename(core::stringc& texturename);
	bool parseUnknownDataObject();
	void buildMeshes();
	bool buildMesh(SXMesh& mesh);
	void setTexture(video::SMaterial& material, u32 layer, const core::stringc& name);

	// Tokens and numbers.
	core::stringc getNextToken();
	core::stringc getNextTokenText();
	core::stringc getNextTokenBinary();
	void findNextNoneWhiteSpace();
	void findNextNoneWhiteSpaceNumber();
	void readUntilEndOfLine();
	bool readHeadOfDataObject(core::stringc* outname = 0);
	bool checkForClosingBrace();
	bool checkForOneFollowingSemicolons();
	bool checkForTwoFollowingSemicolons();
	bool getNextTokenAsString(core::stringc& out);
	u16 readBinWord();
	u32 readBinDWord();
	u32 readInt();
	f32 readFloat();
	bool readVector2(core::vector2df& vec);
	bool readVector3(core::vector3df& vec);
	bool readMatrix(core::matrix4& mat);
	bool readRGB(video::SColor& color);
	bool readRGBA(video::SColor& color);
	//! Whether count items of numbersEach numbers can still be in the file.
	bool plausibleCount(u32 count, u32 numbersEach) const;
	//! Logs a fault with the line it was found on.
	void fault(const c8* text);
	ISkinnedMesh::SJoint* jointByName(const core::stringc& name, bool makeRoot, u32* index = 0);
	//! Appends a joint (a child of parent when given) with the name; its index in index.
	ISkinnedMesh::SJoint* newJoint(ISkinnedMesh::SJoint* parent, const core::stringc& name, u32* index);

	ISceneManager* SceneManager;
	io::IFileSystem* FileSystem;
	CSkinnedMesh* AnimatedMesh;
	std::vector<c8> Buffer;
	const c8* P;
	const c8* End;
	u32 BinaryNumCount;
	u32 Line;
	io::path FilePath;
	core::array<SXMesh*> Meshes;
	core::array<SXTemplateMaterial> TemplateMaterials;
	u32 MajorVersion;
	u32 MinorVersion;
	bool BinaryFormat;
	c8 FloatSize;
	//! Joints that became another's child while reading; they are never attached twice.
	std::unordered_set<ISkinnedMesh::SJoint*> ChildJoints;
	//! Index of the first joint of each name, and of the template materials of each name.
	std::unordered_map<std::string, u32> JointsByName;
	std::unordered_multimap<std::string, u32> TemplatesByName;
};

} // end namespace scene
} // end namespace qel

#endif
