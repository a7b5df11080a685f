textures/base/wall
{
	surfaceparm nomarks
	deformVertexes wave 100 sin 0 2 0 1
	cull none
	{
		map $whiteimage
		rgbGen wave sin 0.5 0.5 0 1
		tcMod scroll 0.5 0.25
		tcMod rotate 30
		blendFunc GL_ONE GL_ONE
	}
	{
		map $lightmap
		blendfunc filter
		depthfunc equal
	}
}
