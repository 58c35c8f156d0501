#!/usr/bin/env bash
# A sweep of fleet sizes as a Slurm array job: one task per fleet size, each an independent
# `dispatchsim --run`, all appending to one summary table on a shared folder.
#
#   sbatch tools/sweeps/slurm-fleet-sizes.sh city.city.json
#
# Each task is one process and one core; the summary's lines are appended whole by every task,
# so the table needs no gathering step. The programs must be installed on every node (the
# Debian package), and the city file and the summary must be on a folder all nodes share.
#SBATCH --job-name=dispatchsim-sweep
#SBATCH --array=0-4
#SBATCH --cpus-per-task=1
#SBATCH --mem=1G
#SBATCH --time=00:30:00
set -euo pipefail

city="${1:?usage: sbatch $0 CITY.city.json}"
fleet_sizes=(100 200 500 1000 2000)
cars="${fleet_sizes[$SLURM_ARRAY_TASK_ID]}"

exec dispatchsim --run "$city" --minutes 10080 --orders-per-hour 3000 --seed 1 \
  --cars "$cars" --summary sweep.csv
