// A Quake 3 level: its geometry split by how faces are drawn, one mesh per brush model, and the
// entity text of the level for the host to read.
#ifndef QEL_I_Q3_LEVEL_MESH_H_INCLUDED
#define QEL_I_Q3_LEVEL_MESH_H_INCLUDED

#include "scene/IAnimatedMesh.h"
#include "core/qelString.h"
#include "scene/IQ3Shader.h"

namespace qel
{
namespace io
{
class IReadFile;
}
namespace scene
{

//! What getMesh(i) of a level gives.
enum EQ3MeshIndex
{
	//! Faces whose texture was found (static hardware mapping).
	Q3MeshGeometry = 0,
	//! Faces drawn by a shader script.
	Q3MeshShader = 1,
	//! Left empty.
	Q3MeshUnused = 2,
	//! Fog volumes, with the fog's material.
	Q3MeshFog = 3,
	//! Faces without a shader and without a texture.
	Q3MeshUntextured = 4,
	Q3MeshCount = 5
};

class IQ3LevelMesh : public IAnimatedMesh
{
public:
	//! The entity lump as written in the file (up to its first zero byte).
	virtual const core::stringc& getEntitiesText() const = 0;

	//! The mesh of brush model index (doors, platforms); null for 0 (the level itself) and out of range.
	virtual IMesh* getModelMesh(u32 index) = 0;

	//! The entities: each a definition named by its "classname", its keys in group 1.
	virtual const quake3::ShaderList& getEntities() const = 0;

	//! The mesh of the brush model an entity names with its "model" key ("*<number>"), or null.
	virtual IMesh* getModelMesh(const quake3::IShader& entity) = 0;

	//! Number of brush models, the level itself included.
	virtual u32 getModelCount() const = 0;

	//! The shader of that name (lower case, "/" for "\\"), reading the script that should hold it
	//! the first time: the name itself when fileNameIsValid, else "scripts/<parent folder>.shader".
	//! Null when no script defines it.
	virtual const quake3::IShader* getShader(const c8* name, bool fileNameIsValid = true) = 0;

	//! The shader with that id (its position in the level's list), or null.
	virtual const quake3::IShader* getShader(u32 id) const = 0;

	//! Appends the shaders of a script file; false when it cannot be read.
	virtual bool readShaderFile(io::IReadFile* file) = 0;

	//! Reads a configuration script: each brace block becomes an entry of getEntities() named by
	//! the word before it, what follows the last block an entry named "configuration"; the last
	//! entry then takes the file's name. False when the file cannot be read.
	virtual bool readConfigFile(io::IReadFile* file) = 0;
};

} // end namespace scene
} // end namespace qel

#endif
