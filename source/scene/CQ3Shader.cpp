// Quake 3 shader definitions: the script reader and the readers of variable contents.
#include "scene/IQ3Shader.h"
#include "core/qelNumbers.h"
#include "io/IFileSystem.h"
#include "video/IImage.h"
#include "video/ITexture.h"
#include "video/IVideoDriver.h"
#include "video/SMaterial.h"

namespace qel
{
namespace scene
{
namespace quake3
{

// ---------------------------------------------------------------------------------------------
// Groups

const core::stringc& SVarGroup::getContent(const c8* name) const
{
	static const core::stringc empty;
	for (const SVariable& v : Variables)
		if (v.Name == name)
			return v.Content;
	return empty;
}

u32 SVarGroup::hasVariable(const c8* name, const c8* part) const
{
	// The result is the index plus one, so a match at index 0 gives 1 and 0 can mean "not found".
	// part is a substring test, and a variable that fails it does not end the search: a later one
	// of the same name can still match.
	for (u32 i = 0; i < Variables.size(); ++i)
		if (Variables[i].Name == name && (!part || Variables[i].Content.find(part) >= 0))
			return i + 1;
	return 0;
}

// ---------------------------------------------------------------------------------------------
// Script reader

namespace
{
// Decides how far an unquoted word runs on, not how it may start: "$lightmap" and "-1" are single
// words because parseScript takes the first character unchecked.
bool isWordChar(c8 c)
{
	return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '/'
		|| c == '_';
}

c8 lower(c8 c)
{
	return c >= 'A' && c <= 'Z' ? (c8)(c - 'A' + 'a') : c;
}

//! The reader's state: the list being filled, the current and the remembered group, the
//! variable being read.
struct SScriptState
{
	explicit SScriptState(const std::function<void(SVarGroupList*, ScriptEvent)>& cb) : Callback(cb) { fresh(); }
	~SScriptState() { List->drop(); }

	void fresh()
	{
		List = new SVarGroupList();
		List->Entries.pushBack(SVarGroup());
		Current = 0;
		Remembered = 0;
		Var = SVariable();
	}

	// Splits a line into name and content: "tcMod scroll 1 0" arrives in lower case and becomes
	// the name "tcmod" with the content "scroll 1 0". matchWord, readNumber and splitWords count
	// on the single blank between words.
	void word(const core::stringc& w)
	{
		if (Var.Name.empty())
			Var.Name = w;
		else
		{
			if (!Var.Content.empty())
				Var.Content += ' ';
			Var.Content += w;
		}
	}

	void endLine()
	{
		if (!Var.Name.empty())
			List->Entries[Current].Variables.pushBack(Var);
		Var = SVariable();
	}

	void open()
	{
		// Ends the pending line before the new group exists, so a shader name in front of its
		// brace lands in the outer group.
		endLine();
		List->Entries.pushBack(SVarGroup());
		Remembered = Current;
		Current = List->Entries.size() - 1;
	}

	void close()
	{
		endLine();
		// Index 1 is the outermost brace group, so its end completes a shader. The state's own
		// reference goes right after the callback: a receiver that keeps the list must grab it.
		// The fresh list lets the next shader start at entry 0 again.
		if (Current == 1)
		{
			Callback(List, ScriptEvent::BlockEnd);
			List->drop();
			fresh();
			return;
		}
		Current = Remembered;
	}

	const std::function<void(SVarGroupList*, ScriptEvent)>& Callback;
	SVarGroupList* List;
	u32 Current;
	u32 Remembered;
	SVariable Var;
};
} // namespace

// Reads the text in one pass, with line breaks and braces driving SScriptState. Every branch moves
// i forward, so the loop ends at size, at a zero character, or at once for null text.
void parseScript(const c8* text, u32 size, const std::function<void(SVarGroupList*, ScriptEvent)>& callback)
{
	SScriptState state(callback);
	u32 i = 0;
	while (text && i < size && text[i])
	{
		const c8 c = text[i];
		if (c == ' ' || c == '\t' || c == '\r')
			++i;
		else if (c == '\n')
		{
			state.endLine();
			++i;
		}
		else if (c == '/' && i + 1 < size && text[i + 1] == '/')
		{
			// The comment and the line break that ends it are skipped.
			while (i < size && text[i] && text[i] != '\n')
				++i;
			if (i < size && text[i] == '\n')
				++i;
		}
		else if (c == '/' && (i + 1 >= size || text[i + 1] == ' ' || text[i + 1] == '\t' || text[i + 1] == '\r'
					 || text[i + 1] == '\n' || !text[i + 1]))
			++i;
		else if (c == '{')
		{
			state.open();
			++i;
		}
		else if (c == '}')
		{
			state.close();
			++i;
		}
		else if (c == '"')
		{
			core::stringc w;
			++i;
			while (i < size && text[i] && text[i] != '"')
				w += lower(text[i++]);
			if (i < size && text[i] == '"')
				++i;
			state.word(w);
		}
		else
		{
			core::stringc w;
			w += lower(c);
			++i;
			while (i < size && isWordChar(text[i]))
				w += lower(text[i++]);
			state.word(w);
		}
	}
	// The last line may lack a line break, so it is stored here before the callback gets what
	// follows the last complete block.
	state.endLine();
	callback(state.List, ScriptEvent::TextEnd);
}

u32 readShaderScript(const c8* text, u32 size, ShaderList& shaders)
{
	const u32 before = shaders.size();
	parseScript(text, size, [&](SVarGroupList* groups, ScriptEvent event) {
		// A block with no name before it is ignored, which also makes Variables[0] below valid.
		if (event != ScriptEvent::BlockEnd || groups->Entries[0].Variables.empty())
			return;
		IShader shader;
		shader.ID = (s32)shaders.size();
		shader.Name = groups->Entries[0].Variables[0].Name;
		shader.Groups = groups;
		// parseScript drops its own reference after this callback; this one keeps the groups alive
		// for the shader.
		groups->grab();
		shaders.pushBack(shader);
	});
	return shaders.size() - before;
}

// ---------------------------------------------------------------------------------------------
// Contents

s32 matchWord(const core::stringc& text, u32& pos, const c8* const* words)
{
	for (s32 w = 0; words[w] && pos <= text.size(); ++w)
	{
		const core::stringc word(words[w]);
		const u32 end = pos + word.size();
		if (end > text.size())
			continue;
		if (std::memcmp(text.c_str() + pos, word.c_str(), word.size()) != 0)
			continue;
		// Whole words only: "gl_one" must not match the start of "gl_one_minus_src_color". On
		// success pos skips the word and one blank, so in "gl_one gl_zero" it goes from 0 to 7 and
		// then to 15, one past the end. Without a match it stays put.
		if (end < text.size() && text[end] != ' ')
			continue;
		pos = end + 1;
		return w;
	}
	return -1;
}

f32 readNumber(const core::stringc& text, u32& pos)
{
	if (pos >= text.size())
	{
		// Missing numbers read as 0 and pos stays past the end, so callers may ask for more values
		// than the script gives.
		pos = text.size() + 1;
		return 0;
	}
	f32 value = 0;
	const c8* start = text.c_str() + pos;
	const c8* end = core::parseFloat(start, value);
	pos += (u32)(end - start) + 1;
	return value;
}

core::array<core::stringc> splitWords(const core::stringc& text, u32 pos)
{
	core::array<core::stringc> words;
	if (pos >= text.size())
		return words;
	core::stringc word;
	for (u32 i = pos; i < text.size(); ++i)
	{
		if (text[i] == ' ')
		{
			words.pushBack(word);
			word = "";
		}
		else
			word += text[i];
	}
	words.pushBack(word);
	return words;
}

namespace
{
core::stringc firstWord(const core::stringc& text)
{
	const s32 space = text.findFirst(' ');
	return space < 0 ? text : text.subString(0, space);
}
} // namespace

bool readCulling(const core::stringc& text)
{
	if (text.empty())
		return true;
	const core::stringc w = firstWord(text);
	return !(w == "none" || w == "disable" || w == "twosided");
}

u8 readDepthFunction(const core::stringc& text)
{
	// The node's render casts this number to video::DepthFunction, so it has to agree with that
	// enum's values.
	return firstWord(text) == "equal" ? 2 : 1;
}

void readBlendFunction(const core::stringc& text, SBlendSetting& setting)
{
	// An empty text leaves setting as it is, which lets callers apply "blendfunc" and then
	// "alphafunc" to the same setting.
	if (text.empty())
		return;
	// Positions are the codes compared below, so the order is fixed: 0 to 10 are blend factors, 11
	// to 13 shorthand names, 14 and 15 alpha tests.
	static const c8* const factors[] = {"gl_zero", "gl_one", "gl_dst_color", "gl_one_minus_dst_color",
		"gl_src_color", "gl_one_minus_src_color", "gl_src_alpha", "gl_one_minus_src_alpha", "gl_dst_alpha",
		"gl_one_minus_dst_alpha", "gl_src_alpha_sat", "add", "filter", "blend", "ge128", "gt0", 0};
	u32 pos = 0;
	const s32 first = matchWord(text, pos, factors);
	if (first < 0)
		return;
	const s32 second = matchWord(text, pos, factors);

	// Packs both factors and Modulate as bits into a float, copied rather than converted: with
	// Modulate 1, pack(2, 0) gives the bits 0x2120.
	auto pack = [&](s32 src, s32 dst) {
		// A factor that is not in the list keeps its out-of-range code.
		const u32 bits = (2u << 12) | (((u32)setting.Modulate & 0xF) << 8) | (((u32)src & 0xF) << 4) | ((u32)dst & 0xF);
		f32 value;
		std::memcpy(&value, &bits, sizeof(value));
		return value;
	};
	setting.Transparent = true;
	if (first == 1 && second == 0)
	{
		setting.Type = video::MaterialType::Solid;
		setting.Transparent = false;
	}
	else if ((first == 1 && second == 1) || first == 11)
		setting.Type = video::MaterialType::TransparentAddColor;
	else if ((first == 6 && second == 7) || first == 13 || first == 15)
	{
		setting.Type = video::MaterialType::TransparentAlphaChannel;
		setting.Param = 1.f / 255.f;
	}
	else if (first == 14)
	{
		setting.Type = video::MaterialType::TransparentAlphaChannel;
		setting.Param = 0.5f;
	}
	else if ((first == 0 && second == 4) || first == 12)
	{
		// Zero times source plus source colour times target is the same product as target colour
		// times source plus zero, so this case shares the pair (2, 0).
		setting.Type = video::MaterialType::OneTextureBlend;
		setting.Param = pack(2, 0);
	}
	else
	{
		setting.Type = video::MaterialType::OneTextureBlend;
		setting.Param = pack(first, second);
	}
}

void loadTextureList(core::array<video::ITexture*>& textures, const core::stringc& text, u32 pos,
	io::IFileSystem* fileSystem, video::IVideoDriver* driver)
{
	textures.clear();
	const core::array<core::stringc> words = splitWords(text, pos);
	static const c8* const extensions[] = {".jpg", ".jpeg", ".png", ".dds", ".tga", ".bmp", ".pcx"};
	struct SBuiltIn
	{
		const c8* Name;
		u32 Pixels[4];
	};
	static const SBuiltIn builtIn[] = {
		{"$whiteimage", {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}},
		{"$redimage", {0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0xFFFF0000}},
		{"$blueimage", {0xFF0000FF, 0xFF0000FF, 0xFF0000FF, 0xFF0000FF}},
		{"$checkerimage", {0xFFFFFFFF, 0xFF000000, 0xFF000000, 0xFFFFFFFF}},
	};
	// One entry per word, null when nothing loads, so that frame numbers still match the script's
	// order.
	for (const core::stringc& word : words)
	{
		video::ITexture* texture = 0;
		for (const c8* extension : extensions)
		{
			if (!driver)
				break;
			// The script's extension is dropped and the list tried in its order: "a.tga" finds
			// "a.jpg" first if both exist.
			const s32 dot = word.findLast('.');
			core::stringc candidate = dot >= 0 ? word.subString(0, dot) : word;
			bool special = false;
			for (const SBuiltIn& b : builtIn)
				if (candidate == b.Name)
				{
					special = true;
					// Built-in images are looked up by name first and made from the pixel table
					// when the driver has none.
					texture = driver->getTextureFromPath(candidate);
					if (!texture)
					{
						u32 pixels[4];
						std::memcpy(pixels, b.Pixels, sizeof(pixels));
						video::IImage* image = driver->createImageFromData(video::A8R8G8B8,
							core::dimension2d<u32>(2, 2), pixels, false, true);
						if (image)
						{
							texture = driver->addTextureFromImage(candidate, image);
							image->drop();
						}
					}
				}
			if (special || candidate == "$lightmap")
				break;
			candidate += extension;
			if (fileSystem && fileSystem->fileExists(candidate))
			{
				texture = driver->getTextureFromPath(candidate);
				if (texture)
					break;
			}
			texture = 0;
		}
		textures.pushBack(texture);
	}
}

} // end namespace quake3
} // end namespace scene
} // end namespace qel
