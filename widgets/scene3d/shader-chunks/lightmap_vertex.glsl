#ifdef USE_LIGHTMAP
	vUv2 = uv2;
#endif
