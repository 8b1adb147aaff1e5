@echo off
rem The kit's upgrade flow on DOS, the batch file that examples/upgrade.sh
rem follows on the host: probe the machine, read the parts in flash, compare
rem them with the images on this disk, show the table, decide, and load the
rem microcode update when it is for this processor. Run it from the disk:
rem type UPGRADE at the A: prompt, or CALL UPGRADE from a batch file or
rem from DOSBox's command line (without CALL such a batch never returns).
rem DOSBox's shell cannot send a batch file's output to a file, and it acts
rem on redirection characters even in a remark: no rem line may hold one.
rem (Kept as LF text in the source tree; the floppy gets CR LF line ends.)

echo == romprobe: which firmware runs
set RECOVERY=
ROMPROBE
if errorlevel 3 goto FAILED
if errorlevel 2 goto NORMAL
set RECOVERY=1
echo The recovery firmware is running.
goto CPU
:NORMAL
echo The normal BIOS is running.

:CPU
rem cpustep's exit code is model x 16 + stepping; the update on this disk is
rem for model 5, stepping 2 (82).
echo == cpustep: the processor
set UPDATE=
CPUSTEP
if errorlevel 83 goto NOTFOR
if not errorlevel 82 goto NOTFOR
set UPDATE=1
echo Processor model 5, stepping 2.
goto FLASH
:NOTFOR
echo Processor other than model 5, stepping 2.

:FLASH
echo == flashinv: the parts in flash
FLASHINV
if errorlevel 5 goto FAILED
if errorlevel 4 goto NOENV
if errorlevel 3 goto NOROOM
if errorlevel 2 echo Some parts could not be read from flash; they are left out.
if errorlevel 1 if not errorlevel 2 goto FAILED

echo == filever: the images on the upgrade disk
FILEVER MB:MAINBIOS.BIN VB:VIDEO.BIN BB:BOOTBLK.BIN RS:RS.BIN
if errorlevel 5 goto FAILED
if errorlevel 4 goto NOENV
if errorlevel 3 goto NOROOM
echo.

echo == lvlshow: the table of parts
LVLSHOW MB VB BB RS

echo == decision
if "%RECOVERY%"=="1" set MBRCMD=Yes
set UP=
set CURRENT=
set UNKNOWN=
if "%MBRCMD%"=="Yes" echo Upgrade MB: %MBVN% to %MBDVN%
if "%MBRCMD%"=="Yes" set UP=%UP% MB
if "%MBRCMD%"=="No" set CURRENT=%CURRENT% MB
if not "%MBRCMD%"=="Yes" if not "%MBRCMD%"=="No" set UNKNOWN=%UNKNOWN% MB
if "%VBRCMD%"=="Yes" echo Upgrade VB: %VBVN% to %VBDVN%
if "%VBRCMD%"=="Yes" set UP=%UP% VB
if "%VBRCMD%"=="No" set CURRENT=%CURRENT% VB
if not "%VBRCMD%"=="Yes" if not "%VBRCMD%"=="No" set UNKNOWN=%UNKNOWN% VB
if "%BBRCMD%"=="Yes" echo Upgrade BB: %BBVN% to %BBDVN%
if "%BBRCMD%"=="Yes" set UP=%UP% BB
if "%BBRCMD%"=="No" set CURRENT=%CURRENT% BB
if not "%BBRCMD%"=="Yes" if not "%BBRCMD%"=="No" set UNKNOWN=%UNKNOWN% BB
if "%RSRCMD%"=="Yes" echo Upgrade RS: %RSVN% to %RSDVN%
if "%RSRCMD%"=="Yes" set UP=%UP% RS
if "%RSRCMD%"=="No" set CURRENT=%CURRENT% RS
if not "%RSRCMD%"=="Yes" if not "%RSRCMD%"=="No" set UNKNOWN=%UNKNOWN% RS
if not "%CURRENT%"=="" echo Up to date:%CURRENT%
if not "%UNKNOWN%"=="" echo No recommendation:%UNKNOWN%
if "%UP%"=="" echo Decision: NO UPGRADE
if not "%UP%"=="" echo Decision: UPGRADE%UP%

echo == ucload: the microcode update
if not "%UPDATE%"=="1" echo No microcode update on the disk for this processor.
if not "%UPDATE%"=="1" goto SIGNAL
UCLOAD -V
if errorlevel 1 goto BADFILE
UCLOAD
if errorlevel 1 goto REFUSED
echo Microcode update loaded.
goto SIGNAL
:BADFILE
echo The microcode update file cannot be used.
goto SIGNAL
:REFUSED
echo The BIOS did not take the microcode update.

:SIGNAL
TONEA
goto END

:NOROOM
echo Decision: STOP - the environment is too small for the results
goto STOP
:NOENV
echo Decision: STOP - no environment block to write to
goto STOP
:FAILED
echo Decision: STOP - a program of the kit failed
:STOP
TONEB
:END
set RECOVERY=
set UPDATE=
set UP=
set CURRENT=
set UNKNOWN=
