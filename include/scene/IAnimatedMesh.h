// A mesh with frames: one IMesh per frame, played at a speed in frames per second.
#ifndef QEL_I_ANIMATED_MESH_H_INCLUDED
#define QEL_I_ANIMATED_MESH_H_INCLUDED

#include "scene/IMesh.h"

namespace qel
{
namespace scene
{

//! What kind of mesh getMeshType reports (the codes appear in files and the C interface).
enum AnimatedMeshType
{
	AnimatedMeshUnknown = 0,
	AnimatedMeshMD2 = 1,
	AnimatedMeshMD3 = 2,
	AnimatedMeshOBJ = 3,
	AnimatedMeshBSP = 4,
	AnimatedMesh3DS = 5,
	AnimatedMeshUnused6 = 6,
	AnimatedMeshLMTS = 7,
	AnimatedMeshCSM = 8,
	AnimatedMeshOCT = 9,
	AnimatedMeshMDL = 10,
	AnimatedMeshSkinned = 11
};

class IAnimatedMesh : public IMesh
{
public:
	//! Number of frames.
	virtual u32 getFrameCount() const = 0;
	//! Frames per second.
	virtual f32 getAnimationSpeed() const = 0;
	//! Sets the frames per second.
	virtual void setAnimationSpeed(f32 fps) = 0;
	//! The mesh of a frame; callers that want a plain frame pass 255, -1, -1.
	virtual IMesh* getMesh(s32 frame, s32 detailLevel = 255, s32 startFrameLoop = -1, s32 endFrameLoop = -1) = 0;
	//! Kind of the mesh.
	virtual AnimatedMeshType getMeshType() const { return AnimatedMeshUnknown; }
};

} // end namespace scene
} // end namespace qel

#endif
