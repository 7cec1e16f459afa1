# The fuzz targets: name, source under fuzz/, libraries. Shared by the
# corpus replays of the ordinary build (tests/system/reliability) and the libFuzzer
# build (fuzz/CMakeLists.txt). Each target's corpus is fuzz/corpus/<name>.
set(QUARV_FUZZ_TARGETS qvx_file plane_decoder audio_packet shell_switch shell_list sequence tool_input mix_input)
set(QUARV_FUZZ_qvx_file_LIBS quarvdec)
set(QUARV_FUZZ_plane_decoder_LIBS quarvdec)
set(QUARV_FUZZ_audio_packet_LIBS quarvdec)
set(QUARV_FUZZ_shell_switch_LIBS ozmvideo_core)
set(QUARV_FUZZ_shell_list_LIBS ozmvideo_core)
set(QUARV_FUZZ_sequence_LIBS ozmvideo_core quarv_input)
set(QUARV_FUZZ_tool_input_LIBS quarv_input quarv_sound)
set(QUARV_FUZZ_mix_input_LIBS quarvmake_core)
