// The scene manager: scene tree, cameras, meshes. Only the operation the device calls is
// declared here; the scene issue completes the interface.
#ifndef QEL_I_SCENE_MANAGER_H_INCLUDED
#define QEL_I_SCENE_MANAGER_H_INCLUDED

#include "IEventReceiver.h"

namespace qel
{
namespace scene
{

class ISceneManager : public virtual IReferenceCounted
{
public:
	//! Passes an event to the active camera and its controllers; true if absorbed.
	virtual bool postEventFromUser(const SEvent& event) = 0;

	virtual ~ISceneManager() {}
};

} // end namespace scene
} // end namespace qel

#endif
