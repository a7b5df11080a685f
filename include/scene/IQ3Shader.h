// Shader definitions of Quake 3 levels: groups of named variables read from shader scripts,
// the script reader that makes them, and the readers of the variables' text that the shader
// node and the level reader share.
#ifndef QEL_I_Q3_SHADER_H_INCLUDED
#define QEL_I_Q3_SHADER_H_INCLUDED

#include "IReferenceCounted.h"
#include "core/qelArray.h"
#include "core/qelString.h"
#include "video/EMaterialTypes.h"
#include <functional>

namespace qel
{
namespace io
{
class IFileSystem;
}
namespace video
{
class ITexture;
class IVideoDriver;
}
namespace scene
{
namespace quake3
{

//! One line of a script: its first word and the others, lower case, single spaces between.
struct SVariable
{
	SVariable() {}
	SVariable(const c8* name, const c8* content = "") : Name(name), Content(content) {}
	core::stringc Name;
	core::stringc Content;
};

//! The lines of one brace block, in script order.
struct SVarGroup
{
	//! The content of the first variable of that name, else an empty text.
	const core::stringc& getContent(const c8* name) const;
	//! 1-based position of the first variable of that name whose content holds part (when
	//! given); 0 when there is none.
	u32 hasVariable(const c8* name, const c8* part = 0) const;
	void set(const c8* name, const c8* content) { Variables.pushBack(SVariable(name, content)); }

	core::array<SVariable> Variables;
};

//! The blocks of one definition: group 0 holds the lines before the first brace, group 1 the
//! outer block, groups 2 and up the nested blocks.
class SVarGroupList : public virtual IReferenceCounted
{
public:
	core::array<SVarGroup> Entries;
};

//! One definition: a shader, an entity or a configuration entry.
struct IShader
{
	IShader() {}
	IShader(const IShader& other) : ID(other.ID), Groups(other.Groups), Name(other.Name)
	{
		if (Groups)
			Groups->grab();
	}
	IShader& operator=(const IShader& other)
	{
		if (other.Groups)
			other.Groups->grab();
		if (Groups)
			Groups->drop();
		ID = other.ID;
		Groups = other.Groups;
		Name = other.Name;
		return *this;
	}
	~IShader()
	{
		if (Groups)
			Groups->drop();
	}

	//! Group i, or null without groups or for i out of range.
	const SVarGroup* getGroup(u32 i) const { return Groups && i < Groups->Entries.size() ? &Groups->Entries[i] : 0; }

	s32 ID = 0;
	//! Referenced; may be null.
	SVarGroupList* Groups = 0;
	core::stringc Name;
};

typedef core::array<IShader> ShaderList;

//! What a script reader reports to its callback.
enum class ScriptEvent
{
	//! The outer brace block closed; the list holds the groups read since the last report.
	BlockEnd,
	//! The text ended; the list holds what was read after the last block.
	TextEnd
};

//! Reads a script of brace blocks into group lists: words are lower-cased, a line is one
//! variable, "//" starts a comment. The callback may keep (grab) the list it is given.
void parseScript(const c8* text, u32 size, const std::function<void(SVarGroupList*, ScriptEvent)>& callback);

//! Appends the shaders of a shader script (ids continue the list's count); their number.
u32 readShaderScript(const c8* text, u32 size, ShaderList& shaders);

//! Word lists are null-terminated arrays of texts.
//! The index of the first listed word found at pos followed by a space or the text's end (pos
//! then moves past it and the space), else -1 with pos unchanged.
s32 matchWord(const core::stringc& text, u32& pos, const c8* const* words);
//! The number at pos; pos moves past it and one more character.
f32 readNumber(const core::stringc& text, u32& pos);
//! The words from pos on, split at single spaces.
core::array<core::stringc> splitWords(const core::stringc& text, u32 pos);
//! Back-face culling for a "cull" content.
bool readCulling(const core::stringc& text);
//! Depth function for a "depthfunc" content: 2 equal, else 1 less-or-equal.
u8 readDepthFunction(const core::stringc& text);

//! A material's blend state read from "blendfunc" and "alphafunc" contents.
struct SBlendSetting
{
	explicit SBlendSetting(s32 modulate = 1) : Modulate(modulate) {}
	video::MaterialType Type = video::MaterialType::Solid;
	s32 Modulate;
	f32 Param = 0;
	bool Transparent = false;
};
void readBlendFunction(const core::stringc& text, SBlendSetting& setting);

//! Textures for the words of text from pos on, one entry per word (null when none was found):
//! each name is tried with the usual image extensions; "$whiteimage", "$redimage",
//! "$blueimage" and "$checkerimage" are made by the driver when missing; "$lightmap" gives null.
void loadTextureList(core::array<video::ITexture*>& textures, const core::stringc& text, u32 pos,
	io::IFileSystem* fileSystem, video::IVideoDriver* driver);

} // end namespace quake3
} // end namespace scene
} // end namespace qel

#endif
