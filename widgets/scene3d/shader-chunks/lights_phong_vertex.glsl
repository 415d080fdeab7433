#if MAX_SPOT_LIGHTS > 0 || defined( USE_BUMPMAP ) || defined( USE_ENVMAP )
	vWorldPosition = worldPosition.xyz;
#endif
