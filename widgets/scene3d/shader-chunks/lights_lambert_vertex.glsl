vLightFront = vec3( 0.0 );
#ifdef DOUBLE_SIDED
	vLightBack = vec3( 0.0 );
#endif
transformedNormal = normalize( transformedNormal );
#if MAX_DIR_LIGHTS > 0
for ( int i = 0; i < MAX_DIR_LIGHTS; i ++ ) {
	vec4 lDirection = viewMatrix * vec4( directionalLightDirection[ i ], 0.0 );
	vec3 lVector = normalize( lDirection.xyz );
	float dotProduct = dot( transformedNormal, lVector );
	vec3 weighting = vec3( max( dotProduct, 0.0 ) );
	#ifdef DOUBLE_SIDED
		vec3 weightingBack = vec3( max( -dotProduct, 0.0 ) );
	#endif
	#ifdef WRAP_AROUND
		weighting = mix( weighting, vec3( max( 0.5 * dotProduct + 0.5, 0.0 ) ), wrapRGB );
		#ifdef DOUBLE_SIDED
			weightingBack = mix( weightingBack, vec3( max( -0.5 * dotProduct + 0.5, 0.0 ) ), wrapRGB );
		#endif
	#endif
	vLightFront += directionalLightColor[ i ] * weighting;
	#ifdef DOUBLE_SIDED
		vLightBack += directionalLightColor[ i ] * weightingBack;
	#endif
}
#endif
#if MAX_POINT_LIGHTS > 0
for ( int i = 0; i < MAX_POINT_LIGHTS; i ++ ) {
	vec4 lPosition = viewMatrix * vec4( pointLightPosition[ i ], 1.0 );
	vec3 lVector = lPosition.xyz - mvPosition.xyz;
	float lDistance = 1.0;
	if ( pointLightDistance[ i ] > 0.0 )
		lDistance = 1.0 - min( ( length( lVector ) / pointLightDistance[ i ] ), 1.0 );
	lVector = normalize( lVector );
	float dotProduct = dot( transformedNormal, lVector );
	vec3 weighting = vec3( max( dotProduct, 0.0 ) );
	#ifdef DOUBLE_SIDED
		vec3 weightingBack = vec3( max( -dotProduct, 0.0 ) );
	#endif
	#ifdef WRAP_AROUND
		weighting = mix( weighting, vec3( max( 0.5 * dotProduct + 0.5, 0.0 ) ), wrapRGB );
		#ifdef DOUBLE_SIDED
			weightingBack = mix( weightingBack, vec3( max( -0.5 * dotProduct + 0.5, 0.0 ) ), wrapRGB );
		#endif
	#endif
	vLightFront += pointLightColor[ i ] * weighting * lDistance;
	#ifdef DOUBLE_SIDED
		vLightBack += pointLightColor[ i ] * weightingBack * lDistance;
	#endif
}
#endif
#if MAX_SPOT_LIGHTS > 0
for ( int i = 0; i < MAX_SPOT_LIGHTS; i ++ ) {
	vec4 lPosition = viewMatrix * vec4( spotLightPosition[ i ], 1.0 );
	vec3 lVector = lPosition.xyz - mvPosition.xyz;
	float spotEffect = dot( spotLightDirection[ i ], normalize( spotLightPosition[ i ] - worldPosition.xyz ) );
	if ( spotEffect > spotLightAngleCos[ i ] ) {
		spotEffect = max( pow( max( spotEffect, 0.0 ), spotLightExponent[ i ] ), 0.0 );
		float lDistance = 1.0;
		if ( spotLightDistance[ i ] > 0.0 )
			lDistance = 1.0 - min( ( length( lVector ) / spotLightDistance[ i ] ), 1.0 );
		lVector = normalize( lVector );
	float dotProduct = dot( transformedNormal, lVector );
	vec3 weighting = vec3( max( dotProduct, 0.0 ) );
	#ifdef DOUBLE_SIDED
		vec3 weightingBack = vec3( max( -dotProduct, 0.0 ) );
	#endif
	#ifdef WRAP_AROUND
		weighting = mix( weighting, vec3( max( 0.5 * dotProduct + 0.5, 0.0 ) ), wrapRGB );
		#ifdef DOUBLE_SIDED
			weightingBack = mix( weightingBack, vec3( max( -0.5 * dotProduct + 0.5, 0.0 ) ), wrapRGB );
		#endif
	#endif
	vLightFront += spotLightColor[ i ] * weighting * lDistance * spotEffect;
	#ifdef DOUBLE_SIDED
		vLightBack += spotLightColor[ i ] * weightingBack * lDistance * spotEffect;
	#endif
	}
}
#endif
#if MAX_HEMI_LIGHTS > 0
for ( int i = 0; i < MAX_HEMI_LIGHTS; i ++ ) {
	vec4 lDirection = viewMatrix * vec4( hemisphereLightDirection[ i ], 0.0 );
	vec3 lVector = normalize( lDirection.xyz );
	float dotProduct = dot( transformedNormal, lVector );
	float hemiDiffuseWeight = 0.5 * dotProduct + 0.5;
	vLightFront += mix( hemisphereLightGroundColor[ i ], hemisphereLightSkyColor[ i ], hemiDiffuseWeight );
	#ifdef DOUBLE_SIDED
		float hemiDiffuseWeightBack = -0.5 * dotProduct + 0.5;
		vLightBack += mix( hemisphereLightGroundColor[ i ], hemisphereLightSkyColor[ i ], hemiDiffuseWeightBack );
	#endif
}
#endif
vLightFront = vLightFront * diffuse + ambient * ambientLightColor + emissive;
#ifdef DOUBLE_SIDED
	vLightBack = vLightBack * diffuse + ambient * ambientLightColor + emissive;
#endif
