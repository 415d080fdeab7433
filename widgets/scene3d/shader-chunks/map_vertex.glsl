#if defined( USE_MAP ) || defined( USE_BUMPMAP ) || defined( USE_NORMALMAP ) || defined( USE_SPECULARMAP ) || defined( USE_ALPHAMAP )
	vUv = uv * offsetRepeat.zw + offsetRepeat.xy;
#endif
